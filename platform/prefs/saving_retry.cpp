/*
 * Runs a check at the start of each frame that looks no further than one count while nothing is
 * unsaved, and otherwise spaces the save attempts by a deadline in real time.
 */
#include "platform/prefs/saving_retry.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace th {

SavingRetry::SavingRetry(Engine& engine) : engine_(engine) {
    hook_.install(engine_, [this] { on_frame(); });
}

void SavingRetry::on_frame() {
    PrefStore& store = Prefs::store();
    if (store.unsaved() == 0) {
        // Negative means no deadline is set, so a later failure gets its full wait.
        next_try_ = -1.0;
        return;
    }
    const double now = engine_.real_time();
    // The first try waits too: the write that failed has only just been made.
    if (next_try_ < 0.0) next_try_ = now + retry_seconds;
    if (now < next_try_) return;
    next_try_ = now + retry_seconds;
    const size_t waiting = store.unsaved();
    if (store.save_unsaved())
        log_info("saved state: the disk takes writes again; {} waiting {} saved", waiting,
                 waiting == 1 ? "change is" : "changes are");
}

} // namespace th
