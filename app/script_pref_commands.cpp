// Script commands on the saved state.
#include "app/script_command.h"

#include "platform/prefs/pref_text.h"
#include "platform/prefs/prefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

// Writes, checks, deletes and prints saved preferences for a script. Each command checks its words
// first and answers bad when they do not fit, then works on the store. Changes go through Prefs by
// key, while the checks search the entries of Prefs::store(), so a key that is absent can be told
// from one that holds a value. The table at the end ties the words of a script to these functions.
std::string shown(const PrefStore::Value& v) {
    return format_pref_value(v);
}

// Searches the entries for an exact key. The entry comes back by value, and nullopt means the key
// is not saved.
std::optional<PrefStore::Entry> saved(const std::string& key) {
    for (const auto& e : Prefs::store().entries())
        if (e.key == key) return e;
    return std::nullopt;
}

// Widens an int or a float to double so that both compare in one way; nullopt leaves the caller to
// treat the value as text.
std::optional<double> as_number(const PrefStore::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const float* f = std::get_if<float>(&v)) return *f;
    return std::nullopt;
}

ScriptDriver::Result set_pref(ScriptCall& c) {
    const auto& w = c.words();
    if (w.size() < 3) return c.bad("set-pref takes a key, a kind (int, float, string) and a value");
    // Everything after the kind belongs to the value, so a string may hold several words.
    const std::string value = c.rest(2);
    if (w[1] == "int") {
        const auto v = script_whole(value);
        if (!v) return c.bad("the value must be a whole number");
        Prefs::set_int(w[0], *v);
    } else if (w[1] == "float") {
        const auto v = script_number(value);
        if (!v) return c.bad("the value must be a number");
        Prefs::set_float(w[0], static_cast<float>(*v));
    } else if (w[1] == "string") {
        Prefs::set_string(w[0], value);
    } else {
        return c.bad("the kind must be int, float or string");
    }
    return c.passed();
}

ScriptDriver::Result expect_pref(ScriptCall& c) {
    const auto& w = c.words();
    if (w.size() < 2) return c.bad("expect-pref takes a key and a value");
    const auto found = saved(w[0]);
    if (!found) return c.failed(fmt::format("'{}' is not saved", w[0]));
    const std::string want = c.rest(1);
    bool same;
    // The saved kind is not compared: an int 3 and a float 3 both satisfy a wanted 3.
    if (const auto have = as_number(found->value)) {
        const auto v = script_number(want);
        // The tolerance is 1e-6 up to a size of 1 and grows in proportion above it, so 5000 allows
        // 0.005. It absorbs the narrowing to float in set-pref: 0.1 comes back as about
        // 0.1000000015. A wanted text that is no number simply does not match.
        same = v && std::abs(*v - *have) <= 1e-6 * std::max(1.0, std::abs(*v));
    } else {
        same = std::get<std::string>(found->value) == want;
    }
    return c.expect(same, fmt::format("'{}' is {}", w[0], shown(found->value)));
}

ScriptDriver::Result expect_pref_range(ScriptCall& c) {
    const auto& w = c.words();
    // The word count is tested before the words are read, so a wrong count and a bad number both
    // end as an empty bound.
    const auto lo = w.size() == 3 ? script_number(w[1]) : std::nullopt;
    const auto hi = w.size() == 3 ? script_number(w[2]) : std::nullopt;
    if (!lo || !hi) return c.bad("expect-pref-range takes a key and two numbers");
    const auto found = saved(w[0]);
    if (!found) return c.failed(fmt::format("'{}' is not saved", w[0]));
    const auto have = as_number(found->value);
    if (!have) return c.failed(fmt::format("'{}' is the text {}", w[0], shown(found->value)));
    // Both ends count as inside, and no tolerance is applied here.
    return c.expect(
        *have >= *lo && *have <= *hi,
        fmt::format("'{}' is {}, not within {} to {}", w[0], shown(found->value), w[1], w[2]));
}

ScriptDriver::Result expect_no_pref(ScriptCall& c) {
    if (c.words().size() != 1) return c.bad("expect-no-pref takes one key");
    const auto found = saved(c.words()[0]);
    // The message is built even when the check passes, so the missing entry must not be read here.
    return c.expect(
        !found, fmt::format("'{}' is saved as {}", c.words()[0], found ? shown(found->value) : ""));
}

ScriptDriver::Result delete_pref(ScriptCall& c) {
    if (c.words().size() != 1) return c.bad("delete-pref takes one key");
    Prefs::remove(c.words()[0]);
    return c.passed();
}

ScriptDriver::Result dump_prefs(ScriptCall& c) {
    if (!c.words().empty()) return c.bad("dump-prefs takes nothing");
    for (const auto& e : Prefs::store().entries())
        c.out << format_pref_entry(e) << "\n";
    return c.passed();
}

} // namespace

ScriptCommands pref_script_commands() {
    return {
        {"set-pref", set_pref},
        {"expect-pref", expect_pref},
        {"expect-pref-range", expect_pref_range},
        {"expect-no-pref", expect_no_pref},
        {"delete-pref", delete_pref},
        {"dump-prefs", dump_prefs},
    };
}

} // namespace th
