#pragma once
// Saved state as text, one entry per line: `key<TAB>kind<TAB>value`, for support and tests.
//
// Keys and string values are arbitrary bytes, so anything that could break the line or the
// terminal is escaped: backslash as \\, tab as \t, newline as \n, carriage return as \r, and
// every other control character (C0, DEL and the C1 range U+0080-U+009F), the line and paragraph
// separators U+2028 and U+2029, and every byte that is not part of valid UTF-8 as \xHH, one per
// byte in lower-case hex. Everything else is printed as it stands, so the escaping reverses
// exactly. Floats are printed in the shortest form that reads back to the same float.
#include "platform/prefs/pref_store.h"

#include <string>
#include <string_view>

namespace th {

/// `text` made safe for one line, by the rules above.
std::string escape_pref_text(std::string_view text);
/// The value as text: decimal int, shortest round-trip float, or the escaped string.
std::string format_pref_value(const PrefStore::Value& value);
/// One dump line for `entry`, without the line end.
std::string format_pref_entry(const PrefStore::Entry& entry);

} // namespace th
