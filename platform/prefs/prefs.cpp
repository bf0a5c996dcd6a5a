#include "platform/prefs/prefs.h"

namespace th {

PrefStore* Prefs::fallback() {
    static const std::unique_ptr<PrefStore> memory = PrefStore::in_memory();
    return memory.get();
}

// Constant-initialised, so a call made while other statics are built already finds a store.
PrefStore* Prefs::current_ = nullptr;

void Prefs::install(PrefStore* store) {
    current_ = store;
    PrefCache::note_change();
}

} // namespace th
