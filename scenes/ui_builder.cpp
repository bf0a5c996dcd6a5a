/*
 * Builds UI objects by stacking components: `rect` and `fill` make a child object with a UiRect,
 * then `image`, `label` or `caption` add what is drawn on it. `button` joins these into a
 * background with a child named "Text" for its words. That name links the functions: `icon` and
 * `mirror_in_rtl` look the child up to move or flip it, so they have to run after `button`. The
 * two share one MirrorInRtl on the caption and set different switches of it, so they work in
 * either order.
 */
#include "scenes/ui_builder.h"

#include "platform/ui/text_direction.h"

#include "localisation/langauge_changer_ui_text.h"
#include "platform/core/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_icon.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace th::ui {

SceneObject& canvas(Engine& e, std::string name, int sort_order) {
    SceneObject& o = e.create_object(std::move(name));
    Canvas& c = o.add<Canvas>();
    c.sort_order = sort_order;
    return o;
}

SceneObject& rect(Engine& e, SceneObject& parent, std::string name, glm::vec2 anchor,
                  glm::vec2 offset, glm::vec2 size) {
    SceneObject& o = e.create_object(std::move(name), &parent);
    UiRect& r = o.add<UiRect>();
    // With both anchors on one point the parent's size drops out, and `size_offset` is the size
    // itself.
    r.set_anchors(anchor, anchor);
    r.anchored_position = offset;
    r.size_offset = size;
    return o;
}

SceneObject& fill(Engine& e, SceneObject& parent, std::string name) {
    SceneObject& o = e.create_object(std::move(name), &parent);
    UiRect& r = o.add<UiRect>();
    // With anchors on opposite corners the size is relative to the parent: zero covers it exactly,
    // and `icon` goes below zero to narrow a caption.
    r.set_anchors({0, 0}, {1, 1});
    r.size_offset = {0, 0};
    return o;
}

Image& image(SceneObject& object, Colour colour) {
    Image& i = object.add<Image>();
    i.colour = colour;
    return i;
}

TextLabel& label(SceneObject& object, std::string text, int font_size, Colour colour) {
    TextLabel& t = object.add<TextLabel>();
    t.text = std::move(text);
    t.font_size = font_size;
    t.colour = colour;
    t.alignment = TextAlignment::middle_centre;
    return t;
}

TextLabel& caption(SceneObject& object, std::string key, int font_size, Colour colour) {
    TextLabel& t = label(object, std::move(key), font_size, colour);
    // The label already holds the key as its text when the language component joins it.
    object.add<Langauge_Changer_UI_Text>();
    return t;
}

bool has_words(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        // At least one byte is consumed, so a reported length of 0 can't stall the loop; that byte
        // is then judged by its own value.
        const size_t n = std::max<size_t>(1, utf8_sequence_length(rest));
        const auto b = [&](size_t i) { return static_cast<unsigned char>(rest[i]); };
        char32_t c = b(0);
        // Joins the payload bits of the sequence: "×" is c3 97, so 0x03 << 6 | 0x17 = 0xd7, which
        // counts as a sign below.
        if (n == 2)
            c = (b(0) & 0x1fu) << 6 | (b(1) & 0x3fu);
        else if (n == 3)
            c = (b(0) & 0x0fu) << 12 | (b(1) & 0x3fu) << 6 | (b(2) & 0x3fu);
        else if (n == 4)
            c = (b(0) & 0x07u) << 18 | (b(1) & 0x3fu) << 12 | (b(2) & 0x3fu) << 6 | (b(3) & 0x3fu);
        at += n;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
        if (c < 0xc0) continue; // digits, signs, the Latin-1 symbols
        // Signs that read the same in every language: times and divided by, punctuation,
        // arrows, shapes and dingbats, private-use icons, pictographs.
        const bool sign = c == 0xd7 || c == 0xf7 || (c >= 0x2000 && c <= 0x2bff) ||
                          (c >= 0xe000 && c <= 0xf8ff) || (c >= 0x1f000 && c <= 0x1faff);
        // One letter settles it. "×2" has no words, but "x2" written with the letter x does, and
        // so needs an entry in the language files.
        if (!sign) return true;
    }
    return false;
}

TextLabel& words_or_label(SceneObject& object, std::string text, int font_size, Colour colour) {
    return has_words(text) ? caption(object, std::move(text), font_size, colour)
                           : label(object, std::move(text), font_size, colour);
}

Button& button(Engine& e, SceneObject& parent, std::string name, std::string caption,
               glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, Behaviour* target,
               std::string operation, Arg argument) {
    SceneObject& o = rect(e, parent, std::move(name), anchor, offset, size);
    image(o, colour_from_bytes(40, 52, 64, 220));
    Button& b = o.add<Button>();
    // Without a target the button does nothing until the caller adds its own handler to
    // `on_click`.
    if (target) b.on_click.add(Binding::to(*target, std::move(operation), std::move(argument)));
    if (!caption.empty()) {
        SceneObject& text = fill(e, o, "Text");
        words_or_label(text, std::move(caption), static_cast<int>(size.y * 0.4f));
    }
    return b;
}

UiIcon& icon(SceneObject& element, std::string name, Colour tint, float side) {
    const UiRect* r = element.get<UiRect>();
    // Takes `size_offset.y` as the height, which holds for an element made by `rect`. One made by
    // `fill` has 0 there, so give `side` explicitly for it.
    const float height = r ? r->size_offset.y : 48.0f;
    UiIcon& icon = element.add<UiIcon>();
    icon.name = std::move(name);
    icon.tint = tint;
    // A button 90 high gets side min(55.8, 48) = 48 and margin max(6, 42 * 0.25) = 10.5.
    icon.side = side > 0.0f ? side : std::min(height * 0.62f, 48.0f);
    icon.margin = std::max(6.0f, (height - icon.side) * 0.25f);
    if (SceneObject* caption = element.child("Text"))
        if (UiRect* c = caption->get<UiRect>()) {
            // Moving the centre by half of what the width loses keeps the far edge in place: for
            // 48 + 10.5, the caption shifts 29.25 and narrows by 58.5.
            c->anchored_position.x += (icon.margin + icon.side) * 0.5f;
            c->size_offset.x -= icon.margin + icon.side;
            // The room left is on the other side while the icon leads from the right.
            MirrorInRtl* m = caption->get<MirrorInRtl>();
            if (!m) {
                m = &caption->add<MirrorInRtl>();
                // Set only on a new marker, so a flip that `mirror_in_rtl` asked for earlier
                // survives.
                m->flip = false;
            }
            m->place = true;
        }
    return icon;
}

UiIcon& value_icon(SceneObject& label, std::string name, float side) {
    UiIcon& icon = label.add<UiIcon>();
    icon.name = std::move(name);
    icon.side = side;
    // The negative margin puts the icon ahead of the label's edge: side 20 gives -23, which leaves
    // a gap of 3.
    icon.margin = -side * 1.15f;
    return icon;
}

void mirror_in_rtl(SceneObject& element, bool flip_caption) {
    element.add<MirrorInRtl>();
    if (!flip_caption) return;
    if (SceneObject* caption = element.child("Text")) {
        // An icon may have marked the caption already, to move it clear of the icon.
        MirrorInRtl* m = caption->get<MirrorInRtl>();
        if (!m) {
            m = &caption->add<MirrorInRtl>();
            m->place = false;
        }
        m->flip = true;
    }
}

void fill_in_reading_order(SceneObject& bar) {
    auto& m = bar.add<MirrorInRtl>();
    // The bar itself stays where it is; only its filling changes direction.
    m.place = false;
}

} // namespace th::ui
