#pragma once
// Arabic text made ready for a renderer that does not shape: letters in their contextual
// presentation forms (initial, medial, final, isolated, the lam-alef ligatures) and every line in
// display order, left to right, with runs of digits and Latin text kept reading left to right.
#include <string>
#include <string_view>

namespace th {

class ArabicShaper {
  public:
    /// `text` (UTF-8) shaped and reordered line by line. With `keep_vowel_marks` false the
    /// Arabic vowel marks (tashkeel) are dropped; with `arabic_indic_digits` the digits 0-9 are
    /// written as U+0660-U+0669. Bytes that are not UTF-8 are dropped.
    static std::string shape(std::string_view text, bool keep_vowel_marks,
                             bool arabic_indic_digits);
    /// True when code point `c` is an Arabic vowel mark or other combining mark of the script.
    static bool is_vowel_mark(char32_t c);
};

} // namespace th
