/*
 * Checks UTF-8 one sequence at a time: the first byte sets the length and narrows the range of the
 * second, and first_invalid_utf8 steps from sequence to sequence until one fails.
 */
#include "platform/core/utf8.h"

#include <string>

namespace th {

size_t utf8_sequence_length(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    size_t n = 0;
    unsigned lo = 0x80, hi = 0xbf; // allowed range of the second byte
    if (c < 0x80) return 1;
    // 0xc0 and 0xc1 are left out, as they could only begin overlong forms.
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f; // no surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else
        return 0;
    // The size test comes first, so a sequence cut off by the end of s is refused before its
    // missing bytes are read.
    if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xbf) return 0;
    return n;
}

size_t first_invalid_utf8(std::string_view s) {
    size_t at = 0;
    while (at < s.size()) {
        const size_t n = utf8_sequence_length(s.substr(at));
        if (n == 0) return at;
        at += n;
    }
    return std::string_view::npos;
}

} // namespace th
