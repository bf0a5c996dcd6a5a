#include "level/level_refused.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace th {

TH_OPERATIONS(LevelRefused, {"back_to_menu", &LevelRefused::back_to_menu})

void LevelRefused::on_created() {
    log_error("{}; the level cannot start", reason);
}

void LevelRefused::back_to_menu() {
    // A pause left over from the level before must not freeze the menu.
    Time::set_scale(1.0f);
    object().engine().load_scene("main_menu");
}

} // namespace th
