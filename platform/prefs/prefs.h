#pragma once
// Process-wide access to the saved state, as the game's behaviours use it: every call goes to the
// store installed by the program (or a test). Before one is installed, and after it is removed,
// an in-memory store answers, so nothing crashes and nothing is kept.
#include "platform/prefs/pref_store.h"

#include <string>
#include <string_view>

namespace th {

class Prefs {
  public:
    /// Makes `store` the one every call goes to (not owned; it must outlive its installation).
    /// Null goes back to the in-memory store.
    static void install(PrefStore* store);
    /// The store calls go to now.
    static PrefStore& store() { return current_ ? *current_ : *fallback(); }

    /// The int at `key`, or `def` when absent or of another kind.
    static int get_int(std::string_view key, int def = 0) { return store().get_int(key, def); }
    /// The float at `key`, or `def` when absent or of another kind.
    static float get_float(std::string_view key, float def = 0.0f) {
        return store().get_float(key, def);
    }
    /// The string at `key`, or `def` when absent or of another kind.
    static std::string get_string(std::string_view key, std::string_view def = {}) {
        return store().get_string(key, def);
    }
    /// True when `key` holds a value of any kind.
    static bool has(std::string_view key) { return store().has(key); }
    /// Stores an int at `key`, durable before returning.
    static void set_int(std::string_view key, int value) { store().set_int(key, value); }
    /// Stores a float at `key`, durable before returning.
    static void set_float(std::string_view key, float value) { store().set_float(key, value); }
    /// Stores a string at `key`, durable before returning.
    static void set_string(std::string_view key, std::string_view value) {
        store().set_string(key, value);
    }
    /// A count that moves whenever a read could answer otherwise than before (a value of any
    /// store changed, another store was installed): what was read may be kept until it moves.
    static uint64_t changes() { return PrefCache::changes(); }
    /// Deletes `key`.
    static void remove(std::string_view key) { store().remove(key); }
    /// Stores every entry in one transaction: a kill leaves all of them saved or none.
    static bool set_together(const std::vector<PrefStore::Entry>& values) {
        return store().set_together(values);
    }

  private:
    static PrefStore* fallback();
    static PrefStore* current_;
};

} // namespace th
