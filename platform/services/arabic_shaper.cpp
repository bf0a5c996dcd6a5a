#include "platform/services/arabic_shaper.h"

#include "platform/core/utf8.h"

#include <fribidi.h>

#include <vector>

namespace th {

namespace {

/// Decodes valid UTF-8 to code points, skipping bytes that are not part of it.
std::vector<FriBidiChar> decode(std::string_view text) {
    std::vector<FriBidiChar> out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        const size_t n = utf8_sequence_length(rest);
        if (n == 0) {
            ++at;
            continue;
        }
        const auto b = [&](size_t i) { return static_cast<unsigned char>(rest[i]); };
        FriBidiChar c = 0;
        if (n == 1)
            c = b(0);
        else if (n == 2)
            c = (b(0) & 0x1fu) << 6 | (b(1) & 0x3fu);
        else if (n == 3)
            c = (b(0) & 0x0fu) << 12 | (b(1) & 0x3fu) << 6 | (b(2) & 0x3fu);
        else
            c = (b(0) & 0x07u) << 18 | (b(1) & 0x3fu) << 12 | (b(2) & 0x3fu) << 6 | (b(3) & 0x3fu);
        out.push_back(c);
        at += n;
    }
    return out;
}

// U+0628 takes the two-byte branch: 0xc0 | 0x18 and 0x80 | 0x28 give the bytes d8 a8.
void encode(std::string& out, FriBidiChar c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

/// One line (no line breaks) shaped and in display order.
void shape_line(std::vector<FriBidiChar> line, std::string& out) {
    const auto n = static_cast<FriBidiStrIndex>(line.size());
    if (n == 0) return;
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());
    fribidi_get_bidi_types(line.data(), n, types.data());
    fribidi_get_bracket_types(line.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                             levels.data())) {
        for (FriBidiChar c : line)
            encode(out, c);
        return;
    }
    fribidi_get_joining_types(line.data(), n, joining.data());
    fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
    // Moving non-spacing marks to the far side of their base would make vowel marks drift to
    // the other end of the word once the renderer draws the line left to right.
    const FriBidiFlags flags =
        (FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC) & ~FRIBIDI_FLAG_REORDER_NSM;
    fribidi_shape(flags, levels.data(), n, joining.data(), line.data());
    if (!fribidi_reorder_line(flags, types.data(), n, 0, direction, levels.data(), line.data(),
                              nullptr)) {
        for (FriBidiChar c : line)
            encode(out, c);
        return;
    }
    for (FriBidiChar c : line)
        if (c != 0xfeff) encode(out, c); // the ligature step leaves zero-width fillers behind
}

} // namespace

bool ArabicShaper::is_vowel_mark(char32_t c) {
    return (c >= 0x064b && c <= 0x065f) || c == 0x0670 || (c >= 0x06d6 && c <= 0x06dc) ||
           (c >= 0x06df && c <= 0x06e4) || c == 0x06e7 || c == 0x06e8 ||
           (c >= 0x06ea && c <= 0x06ed) || (c >= 0x08d3 && c <= 0x08ff && c != 0x08e2);
}

std::string ArabicShaper::shape(std::string_view text, bool keep_vowel_marks,
                                bool arabic_indic_digits) {
    std::vector<FriBidiChar> all = decode(text);
    std::string out;
    out.reserve(text.size() * 3 / 2);
    std::vector<FriBidiChar> line;
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == '\n') {
            shape_line(std::move(line), out);
            line.clear();
            if (i < all.size()) out += '\n';
            continue;
        }
        FriBidiChar c = all[i];
        if (!keep_vowel_marks && is_vowel_mark(c)) continue;
        if (arabic_indic_digits && c >= '0' && c <= '9') c = 0x0660 + (c - '0');
        line.push_back(c);
    }
    return out;
}

} // namespace th
