#include "scenes/main_menu/menu_motion.h"

#include "level/curve_move.h"
#include "menus/keys_card.h"
#include "platform/animation/clip_animation.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_bindings.h"
#include "platform/ui/ui_rect.h"
#include "scenes/menu_style.h"
#include "scenes/motion.h"
#include "scenes/ui_builder.h"
#include "ui/check.h"
#include "ui/fade.h"
#include "ui/rotate.h"
#include "ui/sprite_random_change.h"
#include "ui/switch_panels.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace th {

namespace {

/// The settings panel's KEYS toggle: it switches the options for a card of the desktop's keys.
void add_keys_card(Engine& e, SceneObject& settings) {
    SceneObject* options = settings.child("Options");
    if (!options) return;
    SceneObject& card = ui::rect(e, settings, "KeysCard", {0.5f, 0.5f}, {0, -10}, {900, 440});
    ui::image(card, menu_style::olive);
    // Two columns the card writes when it shows, from the keys as the player has bound them.
    TextLabel& left =
        ui::label(ui::rect(e, card, "Left", {0.0f, 0.5f}, {240, 0}, {430, 420}), "", 24);
    left.alignment = TextAlignment::middle_left;
    TextLabel& right =
        ui::label(ui::rect(e, card, "Right", {1.0f, 0.5f}, {-220, 0}, {420, 420}), "", 24);
    right.alignment = TextAlignment::middle_left;
    auto& keys = card.add<KeysCard>();
    keys.left = &left;
    keys.right = &right;
    card.set_active(false);

    // In the lower right corner, clear of the banner strip the settings ask for at the bottom
    // centre.
    SceneObject& toggle_object =
        ui::rect(e, settings, "KeysToggle", {1.0f, 0.0f}, {-140, 60}, {220, 64});
    ui::image(toggle_object, menu_style::steel);
    SceneObject& mark = ui::fill(e, toggle_object, "On");
    ui::image(mark, menu_style::gold);
    SceneObject& caption = ui::fill(e, toggle_object, "Text");
    ui::caption(caption, "KEYS", 28).alignment = TextAlignment::middle_centre;
    Toggle& toggle = toggle_object.add<Toggle>();
    toggle.checkmark = mark.get<Image>();
    toggle.set_on_without_event(false);
    mark.get<Image>()->enabled = false;
    SwitchPanels& s = toggle_object.add<SwitchPanels>();
    s.Menu = &card;
    s.Panel = options;
}

/// The level pages turn: the next or previous button cross-fades the page to its turn clip, in
/// which the new page comes up from faint and a little small (a quick second press blends into
/// the turn already playing instead of jumping).
void add_page_turn(SceneObject& level_selection) {
    SceneObject* page = level_selection.child("Page");
    if (!page) return;
    ClipAnimation& clips = page->add<ClipAnimation>();
    clips.play_automatically = false;
    const struct {
        const char* clip;
        const char* button;
    } turns[] = {{"turn_next", "NextButton"}, {"turn_back", "PrevButton"}};
    for (const auto& t : turns) {
        clips.add_clip(t.clip, 0.45f);
        clips.set_look(t.clip, AnimationCurve::ease_in_out(0, 0.94f, 1, 1),
                       AnimationCurve::ease_in_out(0, 0.15f, 1, 1));
        fade& turn = page->add<fade>();
        turn.anim_name = t.clip;
        if (SceneObject* b = level_selection.child(t.button))
            if (Button* button = b->get<Button>())
                button->on_click.add(Binding::to(turn, "fade_in"));
    }
}

/// A rank insignia of `stripes` gold chevrons on a clear ground, 64 pixels square.
std::shared_ptr<const Picture> insignia(int stripes) {
    constexpr int side = 64;
    std::vector<uint8_t> rgba(side * side * 4, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Chevrons pointing down: bands of |x - centre| + y, rows counted from the top.
            const int d = std::abs(x - side / 2) + y;
            const int band = (d - 12) / 14;
            if (d < 12 || band >= stripes || (d - 12) % 14 >= 9 || std::abs(x - side / 2) > 26)
                continue;
            uint8_t* p = &rgba[static_cast<size_t>((y * side + x) * 4)];
            p[0] = 214, p[1] = 168, p[2] = 58, p[3] = 255;
        }
    return Picture::make(side, side, std::move(rgba), "insignia_" + std::to_string(stripes));
}

} // namespace

void add_loading_spinner(Engine& e, SceneObject& loading) {
    SceneObject& ring = ui::rect(e, loading, "Spinner", {0.5f, 0.5f}, {0, -150}, {64, 64});
    ui::image(ring, menu_style::gold);
    ring.add<Rotate>();
    SceneObject& inner = ui::rect(e, ring, "Inner", {0.5f, 0.5f}, {0, 0}, {36, 36});
    ui::image(inner, menu_style::backdrop);
    rotate& counter = inner.add<rotate>();
    counter.rotate_along = "-z";
    counter.speed = 720.0f;

    // A rank insignia drawn at random each time the screen shows.
    SceneObject& rank = ui::rect(e, loading, "Insignia", {0.5f, 0.5f}, {0, 220}, {96, 96});
    Image& picture = ui::image(rank, {1, 1, 1, 1});
    picture.preserve_aspect = true;
    SpriteRandomChange& ranks = rank.add<SpriteRandomChange>();
    for (int stripes = 1; stripes <= 3; ++stripes)
        ranks._Sprite.push_back(Sprite::whole(insignia(stripes)));
    picture.sprite = ranks._Sprite.front();
}

void add_menu_motion(Engine& e) {
    // The game's name comes down from above, holding still while the rate question shows.
    if (SceneObject* title = e.find_path("MenuCanvas/MainMenu/Title")) {
        curveMove& m = title->add<curveMove>();
        m.quickSlideDistance = {0, 220, 0};
        m.curve = AnimationCurve::ease_in_out(0, 0, 1, 1);
        m.RATE_PANEL = e.find_path("MenuCanvas/RatePrompt");
    }
    // Every panel fades in as it opens; every other panel's title slides down and its body's
    // backdrop fades in too (the controls themselves stay where the finger expects them).
    if (SceneObject* canvas = e.find_path("MenuCanvas"))
        for (const auto& panel : canvas->children()) {
            if (panel->name() == "Loading") continue;
            if (panel->get<UiRect>() && !panel->get<ClipAnimation>()) motion::open_fade(*panel);
            if (panel->name() == "MainMenu") continue;
            if (SceneObject* t = panel->child("Title")) motion::slide_in(*t, {0, 140, 0});
            for (const char* body : {"Body", "Options", "Page"})
                if (SceneObject* b = panel->child(body)) motion::fade_in(*b);
        }
    // The level pages' animator comes back after the game's own interstitial.
    if (SceneObject* page = e.find_path("MenuCanvas/LevelSelection/Page")) page->add<check>();
    if (SceneObject* levels = e.find_path("MenuCanvas/LevelSelection")) add_page_turn(*levels);

    if (SceneObject* settings = e.find_path("MenuCanvas/Settings")) add_keys_card(e, *settings);
    if (SceneObject* loading = e.find_path("MenuCanvas/Loading")) add_loading_spinner(e, *loading);
}

} // namespace th
