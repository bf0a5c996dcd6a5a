#include "platform/ui/immediate_ui.h"

#include "platform/app/screen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

#include <cmath>

namespace th {

ImmediateUi::ImmediateUi(std::string name, glm::vec2 design_size, int sort_order)
    : name_(std::move(name)), design_size_(design_size), sort_order_(sort_order) {}

glm::vec2 ImmediateUi::design() const {
    const glm::vec2 screen(static_cast<float>(Screen::width()),
                           static_cast<float>(Screen::height()));
    return {design_size_.x > 0.0f ? design_size_.x : screen.x,
            design_size_.y > 0.0f ? design_size_.y : screen.y};
}

glm::vec2 ImmediateUi::scale() const {
    const glm::vec2 screen(static_cast<float>(Screen::width()),
                           static_cast<float>(Screen::height()));
    return screen / design();
}

void ImmediateUi::begin(SceneObject& owner) {
    SceneObject* root = root_.get();
    if (!root || root->parent() != &owner) {
        // A first frame, or the old canvas went with its owner: every element is made anew.
        if (root) root->engine().destroy(*root);
        slots_.clear();
        root = &owner.engine().create_object(name_, &owner);
        Canvas& canvas = root->add<Canvas>();
        // Pixels are the canvas's units; the layer scales the design size on each axis itself.
        canvas.scale_with_screen = false;
        canvas.constant_scale = 1.0f;
        canvas.sort_order = sort_order_;
        root_ = root;
    }
    used_ = 0;
    open_ = true;
}

ImmediateUi::Slot& ImmediateUi::take(std::string_view id, Kind kind, DesignRect r) {
    SceneObject& root = *root_.get();
    if (used_ == 0) root.set_active(true);
    if (used_ < slots_.size() && !slots_[used_].object) {
        // An element destroyed from outside: the pool is made again from here on.
        for (size_t i = used_; i < slots_.size(); ++i)
            if (SceneObject* o = slots_[i].object.get()) root.engine().destroy(*o);
        slots_.resize(used_);
    }
    if (used_ == slots_.size()) {
        SceneObject& o = root.engine().create_object(std::string(id), &root);
        UiRect& rect = o.add<UiRect>();
        rect.set_anchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.pivot = {0.0f, 0.0f};
        o.add<Image>();
        SceneObject& text = root.engine().create_object("Text", &o);
        UiRect& fill = text.add<UiRect>();
        fill.set_anchors({0.0f, 0.0f}, {1.0f, 1.0f});
        fill.size_offset = {0.0f, 0.0f};
        text.add<TextLabel>();
        Slot s;
        s.object = &o;
        s.id = std::string(id);
        slots_.push_back(std::move(s));
    }
    Slot& s = slots_[used_++];
    SceneObject& o = *s.object.get();
    // Only an element that has been a button carries one (disabled while it is something else).
    Button* button = o.get<Button>();
    if (!button && kind == Kind::button) {
        button = &o.add<Button>();
        s.seen_clicks = 0;
    }
    if (s.id != id) {
        // The frame says something else at this place now: the element takes the new id's name,
        // and taps made under the old one are not the new button's.
        o.set_name(std::string(id));
        s.id = std::string(id);
        s.key.clear();
        s.seen_clicks = button ? button->clicks() : 0;
    }
    s.kind = kind;
    o.set_active(true);
    const glm::vec2 k = scale();
    UiRect& rect = *o.get<UiRect>();
    rect.anchored_position = {r.x * k.x, (design().y - r.y - r.h) * k.y};
    rect.size_offset = {r.w * k.x, r.h * k.y};
    o.get<Image>()->enabled = kind != Kind::text;
    if (button) button->enabled = kind == Kind::button;
    if (SceneObject* text = o.child("Text")) text->set_active(kind != Kind::box);
    return s;
}

void ImmediateUi::set_text(Slot& s, std::string_view key, bool words, const TextStyle& style) {
    SceneObject* text = s.object.get()->child("Text");
    TextLabel* label = text ? text->get<TextLabel>() : nullptr;
    if (!label) return;
    label->font_size =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(style.font_size) * scale().y)));
    label->colour = style.colour;
    label->alignment = style.alignment;
    // The words are asked for every frame, so a change of language shows at once.
    s.key = std::string(key);
    label->text = words && translate ? translate(s.key) : s.key;
}

void ImmediateUi::box(std::string_view id, DesignRect r, Colour colour) {
    if (!open_ || !root_) return;
    Slot& s = take(id, Kind::box, r);
    Image& image = *s.object.get()->get<Image>();
    image.colour = colour;
    // A box the caller made translucent is a shade over what it covers.
    image.see_through = colour.a < 1.0f;
}

void ImmediateUi::label(std::string_view id, DesignRect r, std::string_view text,
                        const TextStyle& style) {
    if (!open_ || !root_) return;
    set_text(take(id, Kind::text, r), text, false, style);
}

void ImmediateUi::caption(std::string_view id, DesignRect r, std::string_view key,
                          const TextStyle& style) {
    if (!open_ || !root_) return;
    set_text(take(id, Kind::text, r), key, true, style);
}

bool ImmediateUi::button(std::string_view id, DesignRect r, std::string_view key, Colour fill,
                         const TextStyle& style, bool words) {
    if (!open_ || !root_) return false;
    Slot& s = take(id, Kind::button, r);
    SceneObject& o = *s.object.get();
    o.get<Image>()->colour = fill;
    set_text(s, key, words, style);
    const int clicks = o.get<Button>()->clicks();
    const bool tapped = clicks > s.seen_clicks;
    s.seen_clicks = clicks;
    return tapped;
}

void ImmediateUi::end() {
    if (!open_) return;
    open_ = false;
    for (size_t i = used_; i < slots_.size(); ++i)
        if (SceneObject* o = slots_[i].object.get()) o->set_active(false);
    if (SceneObject* root = root_.get(); root && used_ == 0) root->set_active(false);
}

} // namespace th
