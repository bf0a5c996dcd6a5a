/*
 * Turns saved entries into single text lines for printing. The entry formatter escapes the key,
 * names the kind and formats the value, and string values pass through the same escaping as keys.
 * That escaping walks the text one UTF-8 sequence at a time, so a character is either copied whole
 * or written out byte by byte.
 */
#include "platform/prefs/pref_text.h"

#include "platform/core/utf8.h"

#include <fmt/format.h>

namespace th {

namespace {

void hex_bytes(std::string& out, std::string_view bytes) {
    // The cast keeps bytes from 0x80 up from being read as negative numbers, so 0xc2 comes out as
    // \xc2.
    for (char ch : bytes)
        out += fmt::format("\\x{:02x}", static_cast<unsigned char>(ch));
}

} // namespace

std::string escape_pref_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        const size_t n = utf8_sequence_length(text);
        // Length 0 marks a byte that starts no valid sequence. Dropping just that one byte lets
        // the next valid character be found again.
        if (n == 0) {
            hex_bytes(out, text.substr(0, 1));
            text.remove_prefix(1);
            continue;
        }
        const std::string_view seq = text.substr(0, n);
        text.remove_prefix(n);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f)
            hex_bytes(out, seq);
        else if (n == 2 && c == 0xc2 && static_cast<unsigned char>(seq[1]) < 0xa0)
            hex_bytes(out, seq); // C1
        else if (seq == "\u2028" || seq == "\u2029")
            hex_bytes(out, seq);
        else
            out += seq;
    }
    return out;
}

std::string format_pref_value(const PrefStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return fmt::format("{}", *i);
    if (const float* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
    return escape_pref_text(std::get<std::string>(value));
}

std::string format_pref_entry(const PrefStore::Entry& entry) {
    return fmt::format("{}\t{}\t{}", escape_pref_text(entry.key), pref_kind_name(entry.kind()),
                       format_pref_value(entry.value));
}

} // namespace th
