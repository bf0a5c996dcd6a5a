// The Arabic shaper: joined letter forms in display order, vowel marks kept beside their letter or
// dropped, Arabic-Indic digits on request reading left to right, other scripts and line order
// untouched.
#include "platform/services/arabic_shaper.h"

#include <gtest/gtest.h>

#include <string>

namespace th {
namespace {

/// UTF-8 of a list of code points.
std::string u8(std::u32string s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

TEST(ArabicShaper, ShapesReordersAndKeepsOrDropsMarks) {
    const std::string bab = u8(U"\u0628\u064e\u0627\u0628"); // beh, fatha, alef, beh
    const struct {
        const char* what;
        std::string text;
        bool marks, digits;
        std::string want;
    } cases[] = {
        {"joined forms, right to left", u8(U"\u0627\u0644\u0639\u0628"), false, false,
         u8(U"\ufe90\ufecc\ufedf\ufe8d")},
        // The mark stays just before the letter it sits on, as the window's font draws it.
        {"vowel mark kept", bab, true, false, u8(U"\ufe8f\ufe8e\u064e\ufe91")},
        {"vowel mark dropped", bab, false, false, u8(U"\ufe8f\ufe8e\ufe91")},
        {"lam-alef ligature", u8(U"\u0644\u0627"), false, false, u8(U"\ufefb")},
        {"digits left to right", u8(U"\u0627 12"), false, false, u8(U"12 \ufe8d")},
        {"Arabic-Indic digits", u8(U"\u0627 12"), false, true, u8(U"\u0661\u0662 \ufe8d")},
        {"Latin untouched", "PLAY 12", false, false, "PLAY 12"},
        {"lines keep their order", u8(U"\u0628\n\u0627"), false, false, u8(U"\ufe8f\n\ufe8d")},
        {"bytes that are not UTF-8 are dropped",
         "A\xff"
         "B",
         false, false, "AB"},
        {"empty", "", true, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArabicShaper::shape(c.text, c.marks, c.digits), c.want) << c.what;
}

} // namespace
} // namespace th
