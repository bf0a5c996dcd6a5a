/*
 * Keeps one flag for the whole program, left to right until set, which the digit rewriting and the
 * mirroring test read afresh on each call.
 */
#include "platform/ui/text_direction.h"

#include "platform/core/scene_object.h"

namespace th {

namespace {
bool g_right_to_left = false;
} // namespace

bool TextDirection::right_to_left() {
    return g_right_to_left;
}

void TextDirection::set_right_to_left(bool on) {
    g_right_to_left = on;
}

std::string TextDirection::display_digits(std::string_view text) {
    if (!g_right_to_left) return std::string(text);
    std::string out;
    // Each digit grows from one byte to two, so double the length is always enough.
    out.reserve(text.size() * 2);
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // U+0660 ARABIC-INDIC DIGIT ZERO onwards, two bytes in UTF-8.
            out += static_cast<char>(0xD9);
            // '7' becomes the bytes D9 A7.
            out += static_cast<char>(0xA0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

bool MirrorInRtl::placed_mirrored(const SceneObject& o) {
    const MirrorInRtl* m = o.get<MirrorInRtl>();
    return m && m->place && TextDirection::right_to_left();
}

} // namespace th
