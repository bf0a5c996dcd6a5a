// The main-menu scene "main_menu". One canvas holds the game's full-screen menu panels, of which
// one shows at a time: the main menu, settings, the level selection (pages of eight levels with
// mission badges), weapon selection and upgrade, languages, item store, coin packs, the exit and
// rate prompt, share, reward and the loading screen. `main_menu_1` on "MenuController" switches
// them; the shop panels are assembled in scenes/main_menu/, and the prompts whose own controllers
// come later hold placeholders under their final names.
#include "scenes/main_menu_scene.h"
#include "platform/ui/raw_image.h"
#include "scenes/controls_panel.h"
#include "scenes/main_menu/menu_backdrop.h"
#include "scenes/main_menu/menu_motion.h"
#include "ui/curve_fadeout.h"

#include "ads/rate_us_check.h"
#include "ads/rate_us_panel.h"
#include "audio/game_clips.h"
#include "audio/game_manager1.h"
#include "audio/music_sound_on_off.h"
#include "audio/music_value.h"
#include "audio/play_fx.h"
#include "audio/sound_option_button.h"
#include "audio/sound_value.h"
#include "audio/sprite_switch.h"
#include "localisation/language_selection.h"
#include "localisation/ui_handle.h"
#include "menus/graphics_quality_button.h"
#include "menus/level_next_controller.h"
#include "menus/level_unlocked_handler.h"
#include "menus/loading_text.h"
#include "menus/main_menu_1.h"
#include "menus/mission_sel_locking.h"
#include "menus/placeholder_panel.h"
#include "menus/player_speed_slider.h"
#include "menus/sensitivity_value.h"
#include "menus/show_random_texts.h"
#include "platform/animation/animator.h"
#include "platform/app/camera.h"
#include "platform/audio/audio_source.h"
#include "platform/services/arabic_shaper.h"
#include "platform/services/language_setting.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_icon.h"
#include "platform/ui/ui_rect.h"
#include "scenes/ad_wiring.h"
#include "scenes/language_data.h"
#include "scenes/main_menu/level_page.h"
#include "scenes/main_menu/shop_panels.h"
#include "scenes/menu_style.h"
#include "scenes/promotion.h"
#include "scenes/ui_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace th {

namespace {

using namespace menu_style;

// The red of the off state and of the ways out: the OFF face of the switches and the EXIT, QUIT
// and "NO, QUIT" buttons.
const Colour danger = colour_from_bytes(150, 52, 44);

/// A full-screen panel with a backdrop and a title at the top.
SceneObject& panel(Engine& e, SceneObject& canvas, std::string name, std::string title) {
    SceneObject& p = ui::fill(e, canvas, std::move(name));
    ui::image(p, backdrop);
    // The band and the title share the top-centre anchor and the offset of -70, so moving one
    // means moving the other. The band, being decoration, gives up pointer input, while the
    // backdrop keeps its default and takes what falls on the panel.
    SceneObject& band = ui::rect(e, p, "TitleBand", {0.5f, 1.0f}, {0, -70}, {1280, 110});
    ui::image(band, colour_from_bytes(0, 0, 0, 90)).pointer_target = false;
    SceneObject& t = ui::rect(e, p, "Title", {0.5f, 1.0f}, {0, -70}, {1000, 100});
    ui::caption(t, std::move(title), 64, gold).display_font = true;
    return p;
}

/// A slider from 0 to 1 with a fill, a handle and a caption to its left.
Slider& slider(Engine& e, SceneObject& parent, std::string name, std::string caption,
               glm::vec2 offset) {
    // The caption's name is built from `name` before a later statement moves that string into the
    // track's object, so these two steps cannot swap. Both are placed from one `offset`, the
    // caption 330 to its left and the track 80 to its right, which keeps the rows of a panel
    // aligned.
    text(e, parent, name + "Caption", std::move(caption), {0.5f, 0.5f}, offset + glm::vec2(-330, 0),
         {260, 50}, 30);
    SceneObject& o =
        ui::rect(e, parent, std::move(name), {0.5f, 0.5f}, offset + glm::vec2(80, 0), {480, 26});
    ui::image(o, steel);
    Slider& s = o.add<Slider>();
    // The fill and the handle give up pointer input so that a press on either still lands on the
    // track, the object that carries the Slider.
    SceneObject& fill = ui::fill(e, o, "Fill");
    ui::image(fill, olive).pointer_target = false;
    SceneObject& handle = ui::rect(e, o, "Handle", {0, 0.5f}, {0, 0}, {30, 46});
    ui::image(handle, gold).pointer_target = false;
    s.fill_rect = fill.get<UiRect>();
    s.handle_rect = handle.get<UiRect>();
    // Half way is only a starting position. The callers attach their listeners after this function
    // returns, and setting the value quietly keeps the placeholder from being taken for a choice
    // of the player.
    s.set_value_without_event(0.5f);
    return s;
}

/// An on/off switch button for music or sound, its state shown by "On" and "Off".
Button& switch_button(Engine& e, SceneObject& parent, std::string name, std::string caption,
                      glm::vec2 offset, main_menu_1& menu, const char* op, bool music) {
    // `name` is copied here and below, not moved, as both objects derive their names from it. The
    // settings panel later finds the caption by the suffix, as in "MusicButtonCaption", to put an
    // icon on it.
    text(e, parent, name + "Caption", std::move(caption), {0.5f, 0.5f}, offset + glm::vec2(-330, 0),
         {260, 50}, 30);
    SceneObject& o = ui::rect(e, parent, name, {0.5f, 0.5f}, offset + glm::vec2(-90, 0), {140, 56});
    ui::image(o, steel);
    Button& b = o.add<Button>();
    // The click passes the button's own object along, and `op` names the method of the controller
    // that receives it.
    b.on_click.add(Binding::to(menu, op, &o));
    SceneObject& on = ui::fill(e, o, "On");
    ui::image(on, olive).pointer_target = false;
    SceneObject& on_text = ui::fill(e, on, "Text");
    ui::caption(on_text, "ON", 28, text_light);
    SceneObject& off = ui::fill(e, o, "Off");
    ui::image(off, danger).pointer_target = false;
    SceneObject& off_text = ui::fill(e, off, "Text");
    ui::caption(off_text, "OFF", 28, text_light);
    // Both faces fill the same area and are left active here. The component gets references to the
    // two and `isMusic` to tell which setting it stands for, so one class serves both switches.
    auto& sw = o.add<sprite_switch>();
    sw.isMusic = music;
    sw.on = &on;
    sw.off = &off;
    return b;
}

// Builds the panel that registration leaves showing while it hides the others it lists. Object
// names matter here: the icon table at the end finds the buttons by them.
SceneObject& build_main_panel(Engine& e, SceneObject& canvas, main_menu_1& menu) {
    SceneObject& p = ui::fill(e, canvas, "MainMenu");
    // The arena at dusk shows through, dimmed enough for the buttons' captions to read; a drag
    // that misses the buttons reaches the soldier standing in it.
    ui::image(p, Colour{backdrop.r, backdrop.g, backdrop.b, 0.35f}).pointer_target = false;
    text(e, p, "Title", "TARNHOLLOW", {0.5f, 1.0f}, {0, -130}, {1100, 140}, 110, gold)
        .display_font = true;
    text(e, p, "Tagline", "Hold the yard. Clear every wave.", {0.5f, 1.0f}, {0, -215}, {900, 50},
         30, text_dim);
    // menu_style's `button` gives its captions the light text colour, which suits steel and olive.
    // This button is gold, so its caption is darkened afterwards. The "Text" child is used without
    // a null check and therefore has to exist, which the non-empty caption is there for.
    button(e, p, "PlayButton", "PLAY", {0.5f, 0.5f}, {0, 10}, {420, 120}, &menu,
           "play_btn_presssed", {}, gold)
        .object()
        .child("Text")
        ->get<TextLabel>()
        ->colour = backdrop;
    ui::mirror_in_rtl(button(e, p, "SettingsButton", "SETTINGS", {0.5f, 0.5f}, {-405, -125},
                             {250, 80}, &menu, "setting_btn_pressed")
                          .object());
    ui::mirror_in_rtl(button(e, p, "StoreButton", "STORE", {0.5f, 0.5f}, {-135, -125}, {250, 80},
                             &menu, "store_open", 0)
                          .object());
    ui::mirror_in_rtl(button(e, p, "CoinsButton", "GET COINS", {0.5f, 0.5f}, {135, -125}, {250, 80},
                             &menu, "nec_open")
                          .object());
    // The table's order is the order on screen, left to right, and `op` names the controller
    // method that each button calls.
    const struct {
        const char* name;
        const char* caption;
        const char* op;
    } row[] = {{"LanguageButton", "LANGUAGE", "language_change"},
               {"MoreGamesButton", "MORE GAMES", "more_game_pressed"},
               {"RateButton", "RATE US", "rate_us_btn_pressed"},
               {"ShareButton", "SHARE", "share_game"},
               {"PrivacyButton", "PRIVACY", "privacy_btn"},
               {"RemoveAdsButton", "NO ADS", "remove_ads"}};
    // Seven buttons of 156 with gaps of 14 along the bottom, the exit last; their icons small, so
    // the words keep their size.
    constexpr float bottom_icon = 24.0f;
    // The centres lie 170 apart, a width of 156 plus a gap of 14. The six rows take -510, -340,
    // -170, 0, 170 and 340, and the loop leaves `x` at 510 for the exit button below, so the seven
    // are symmetric about the middle. Adding a row means moving this start as well.
    float x = -510.0f;
    for (const auto& r : row) {
        Button& b = button(e, p, r.name, r.caption, {0.5f, 0.0f}, {x, 60}, {156, 56}, &menu, r.op,
                           {}, steel);
        ui::mirror_in_rtl(b.object());
        x += 170.0f;
        // Everything after this line in the loop body is for the rate button alone. The comparison
        // goes through string_view because comparing two `const char*` would compare addresses,
        // not letters.
        if (std::string_view(r.name) != "RateButton") continue;
        // Rating, until the player declined to rate: then the same button offers more games.
        SceneObject& more = ui::fill(e, b.object(), "MoreGamesText");
        // The alternative caption copies the font size of the first one, so the words do not
        // change size when the component swaps them. It starts hidden because both cover the same
        // button.
        ui::caption(more, "MORE GAMES", b.object().child("Text")->get<TextLabel>()->font_size);
        more.set_active(false);
        // The component receives both captions and the icon, which makes it the one place that
        // decides what this button shows. The icon is made here, and that is why "RateButton" has
        // no row in the icon table further down.
        auto& check = b.object().add<rate_us_check>();
        check.rate_caption = b.object().child("Text");
        check.more_games_caption = &more;
        check.badge = &ui::icon(b.object(), "rate", {1, 1, 1, 1}, bottom_icon);
    }
    ui::mirror_in_rtl(button(e, p, "ExitButton", "EXIT", {0.5f, 0.0f}, {x, 60}, {156, 56}, &menu,
                             "exit", {}, danger)
                          .object());
    coin_balance(e, p);
    // Every button of the main panel carries its icon beside its words.
    const struct {
        const char* button;
        const char* icon;
    } icons[] = {{"SettingsButton", "settings"}, {"StoreButton", "medic"},
                 {"CoinsButton", "coins"},       {"LanguageButton", "language"},
                 {"MoreGamesButton", "play"},    {"ShareButton", "share"},
                 {"PrivacyButton", "lock"},      {"RemoveAdsButton", "no_ads"}};
    // The height picks the icon's size: the bottom buttons are 56 high, below the limit of 60, and
    // get 24, while "StoreButton" at 80 passes 0. A name with no matching child is skipped
    // silently, so renaming a button above without its row here loses the icon and raises no
    // error.
    for (const auto& i : icons)
        if (SceneObject* b = p.child(i.button))
            ui::icon(*b, i.icon, {1, 1, 1, 1},
                     b->get<UiRect>()->size_offset.y < 60.0f ? bottom_icon : 0.0f);
    if (SceneObject* play = p.child("PlayButton")) ui::icon(*play, "play", backdrop);
    return p;
}

/// The GRAPHICS button: its faces LOW, MEDIUM and HIGH, one shown, and a click moves on.
void graphics_button(Engine& e, SceneObject& parent, glm::vec2 offset) {
    SceneObject& o = ui::rect(e, parent, "GraphicsButton", {0.5f, 0.5f}, offset, {260, 70});
    ui::image(o, steel);
    // The component is added before the Button, since the binding on the next line needs an object
    // to call.
    auto& choice = o.add<GraphicsQualityButton>();
    o.add<Button>().on_click.add(Binding::to(choice, "cycle"));
    SceneObject& caption = ui::rect(e, o, "Caption", {0.5f, 1.0f}, {0, -18}, {250, 30});
    ui::caption(caption, "GRAPHICS", 22, text_light);
    // Pointers to the component's three handles let one loop build the faces and store each in its
    // own field. The three arrays run in parallel: index 1 builds the object "Medium", writes
    // MEDIUM on it and stores it in `choice.medium`.
    ObjectHandle* faces[] = {&choice.low, &choice.medium, &choice.high};
    const char* names[] = {"Low", "Medium", "High"};
    const char* words[] = {"LOW", "MEDIUM", "HIGH"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& face = ui::rect(e, o, names[i], {0.5f, 0.0f}, {0, 22}, {250, 36});
        ui::caption(face, words[i], 28, text_light);
        *faces[i] = &face;
    }
}

// Registration walks from this panel to "Options" and on to "ControlsButton" without null checks
// in order to attach the controls panel, so those two names must stay as they are. The switch and
// slider rows are 62 apart: 172, 110, 48 and -14.
SceneObject& build_settings_panel(Engine& e, SceneObject& canvas, main_menu_1& menu) {
    SceneObject& p = panel(e, canvas, "Settings", "SETTINGS");
    SceneObject& box = ui::rect(e, p, "Options", {0.5f, 0.5f}, {0, -10}, {900, 440});
    framed_card(box);
    switch_button(e, box, "MusicButton", "MUSIC", {0, 172}, menu, "music_clicked", true);
    ui::icon(*box.child("MusicButtonCaption"), "music").margin = 30.0f;
    // Switch and volume slider share one row, so the slider gets no caption and is reshaped. As
    // built it is 480 wide around x = 80 and reaches from -160 to 320, across the switch, which
    // ends at -20. Moved to 190 and narrowed to 260, it covers 60 to 320: clear of the switch, its
    // right end still in line with the sliders below.
    Slider& music = slider(e, box, "MusicVolume", "", {0, 172});
    music.object().get<UiRect>()->anchored_position.x += 110.0f;
    music.object().get<UiRect>()->size_offset.x = 260.0f;
    // The component lives on the slider's own object and is given the slider before it is bound as
    // the listener, so its reference is in place when the first change arrives.
    auto& music_slider = music.object().add<music_value>();
    music_slider.sen_slider = &music;
    music.on_value_changed.add(Binding::to(music_slider, "on_slider_change"));

    switch_button(e, box, "SoundButton", "SOUND", {0, 110}, menu, "sound_clicked", false);
    ui::icon(*box.child("SoundButtonCaption"), "sound").margin = 30.0f;
    // The same shift and width as in the music row. The two have to change together to stay
    // aligned.
    Slider& sound = slider(e, box, "SoundVolume", "", {0, 110});
    sound.object().get<UiRect>()->anchored_position.x += 110.0f;
    sound.object().get<UiRect>()->size_offset.x = 260.0f;
    auto& sound_slider = sound.object().add<sound_value>();
    sound_slider.sen_slider = &sound;
    sound.on_value_changed.add(Binding::to(sound_slider, "on_slider_change"));

    Slider& look = slider(e, box, "SensitivitySlider", "LOOK SPEED", {0, 48});
    auto& look_value = look.object().add<sensitivity_value>();
    look_value.sen_slider = &look;
    look.on_value_changed.add(Binding::to(look_value, "on_slider_change"));

    Slider& walk = slider(e, box, "SpeedSlider", "MOVE SPEED", {0, -14});
    // Unlike the three sliders above, this component is given no `sen_slider`, and its handler is
    // spelled "OnSliderChange". Handlers are bound by name, so the string has to match that
    // spelling.
    auto& walk_value = walk.object().add<PlayerSpeedSlider>();
    walk.on_value_changed.add(Binding::to(walk_value, "OnSliderChange"));

    graphics_button(e, box, {-300, -160});
    // The language chooser returns to the main menu, so it is opened from there only.
    ui::icon(button(e, box, "StoreButton", "STORE", {0.5f, 0.0f}, {0, 60}, {240, 70}, &menu,
                    "store_open", 0, steel)
                 .object(),
             "medic");
    // The controls and display settings have a panel of their own (scenes/controls_panel.cpp).
    ui::icon(button(e, box, "ControlsButton", "CONTROLS", {0.5f, 0.0f}, {300, 60}, {240, 70},
                    nullptr, {}, {}, steel)
                 .object(),
             "settings");
    // The two sound options share a row above it, each captioned with its state.
    for (const auto& [name, option, x] :
         {std::tuple{"HeadphonesButton", SoundOptionButton::Option::headphones, -190.0f},
          std::tuple{"SoundQualityButton", SoundOptionButton::Option::quality, 190.0f}}) {
        // The button is made with no target because its handler is a component on the button
        // itself, which can exist only afterwards. The binding is therefore added as the last
        // step, once option and caption are set.
        Button& b =
            button(e, box, name, "", {0.5f, 0.5f}, {x, -80}, {340, 54}, nullptr, {}, {}, steel);
        auto& row = b.object().add<SoundOptionButton>();
        row.option = option;
        // The caption is the row's own (it says the state), not a word the language changer sets.
        row.caption = &ui::label(ui::fill(e, b.object(), "Text"), "", 26, text_light);
        b.on_click.add(Binding::to(row, "toggle"));
    }
    button(e, p, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &menu,
           "back_of_setting_pressed");
    return p;
}

/// One level slot: the open button (faces "Open" and "Recent") over the locked one ("Locked").
void build_level_slot(Engine& e, SceneObject& page, int s, glm::vec2 at, main_menu_1& menu,
                      level_next_controller& grid) {
    // `s` is the slot's place on the page, 1 to 8. It names the object and is the first text of
    // all three number labels, which are handed to LevelUnlockedHandler.
    SceneObject& slot =
        ui::rect(e, page, "Level" + std::to_string(s), {0.5f, 0.5f}, at, {200, 170});

    SceneObject& open = ui::fill(e, slot, "Unlocked");
    ui::image(open, olive);
    // All slots call the same controller method, so the click carries the slot's open button as
    // its argument to tell which one was pressed.
    open.add<Button>().on_click.add(Binding::to(menu, "LevelButtonPressed", &open));
    auto& data = open.add<LevelUnlockedHandler>();

    SceneObject& face = ui::fill(e, open, "Open");
    ui::image(face, olive).pointer_target = false;
    SceneObject& face_number = ui::fill(e, face, "Number");
    data.MyOpenText = &ui::label(face_number, std::to_string(s), 64, text_light);
    data.Open = &face;

    SceneObject& recent = ui::fill(e, open, "Recent");
    ui::image(recent, gold).pointer_target = false;
    SceneObject& recent_number = ui::rect(e, recent, "Number", {0.5f, 0.5f}, {0, 14}, {200, 100});
    data.MyText = &ui::label(recent_number, std::to_string(s), 64, backdrop);
    text(e, recent, "Play", "PLAY", {0.5f, 0.0f}, {0, 26}, {200, 40}, 26, backdrop);
    data.recent = &recent;
    // "Recent" covers the whole of "Open", so it starts hidden and the plain face shows until the
    // slot is marked as the recent one.
    recent.set_active(false);

    SceneObject& locked = ui::fill(e, slot, "Locked");
    ui::image(locked, locked_grey);
    // The locked face is a button too, so a press on it gets an answer. It passes no argument, so
    // the controller is not told which slot it was.
    locked.add<Button>().on_click.add(Binding::to(menu, "LockButtonPressed"));
    SceneObject& lock_number = ui::rect(e, locked, "Number", {0.5f, 0.5f}, {0, 16}, {200, 90});
    // This label sits under "Locked", yet its reference goes to the handler on the open button, so
    // one component holds all three numbers of the slot.
    data.MyLockText = &ui::label(lock_number, std::to_string(s), 54, text_dim);
    text(e, locked, "LockSign", "LOCKED", {0.5f, 0.0f}, {0, 26}, {200, 40}, 24, text_dim);
    UiIcon& padlock = ui::icon(locked, "lock", text_dim);
    padlock.side = 34.0f;
    padlock.margin = 14.0f;

    // Entry 0 of both lists is an empty handle, which makes the index equal the slot number:
    // "Level1" is entry 1 and "Level8" entry 8. The emptiness test adds the filler on the first
    // call only, so after eight calls each list holds nine entries.
    if (grid.unlocked_levels.empty()) grid.unlocked_levels.emplace_back();
    if (grid.locked_levels.empty()) grid.locked_levels.emplace_back();
    grid.unlocked_levels.emplace_back(&open);
    grid.locked_levels.emplace_back(&locked);
}

SceneObject& build_level_selection_panel(Engine& e, SceneObject& canvas, main_menu_1& menu) {
    SceneObject& p = panel(e, canvas, "LevelSelection", "SELECT LEVEL");

    // The mission badges: only the first mission's levels are listed.
    auto& missions = p.add<mission_sel_locking>();
    // The badges stand at x = -240, 0 and 240, each 220 wide, which leaves gaps of 20. Each has an
    // open and a locked face over the same area, both active as built.
    for (int m = 0; m < 3; ++m) {
        // The badge holds its name over the levels it holds, so nothing of it hangs down to the
        // level tiles below.
        SceneObject& badge = ui::rect(e, p, "Mission" + std::to_string(m + 1), {0.5f, 1.0f},
                                      {-240.0f + 240.0f * m, -164}, {220, 54});
        SceneObject& open = ui::fill(e, badge, "Open");
        ui::image(open, olive);
        SceneObject& open_text = ui::rect(e, open, "Text", {0.5f, 1.0f}, {0, -17}, {220, 34});
        ui::caption(open_text, "MISSION " + std::to_string(m + 1), 24, text_light);
        SceneObject& shut = ui::fill(e, badge, "Locked");
        ui::image(shut, locked_grey);
        SceneObject& shut_text = ui::rect(e, shut, "Text", {0.5f, 1.0f}, {0, -17}, {220, 34});
        ui::caption(shut_text, "MISSION " + std::to_string(m + 1) + " LOCKED", 16, text_dim);
        // All the pages list the first mission's levels, and the lit badge says so instead of
        // passing for a page tab.
        const int first = m * mission_sel_locking::levels_in_mission + 1;
        SceneObject& levels = ui::rect(e, badge, "Levels", {0.5f, 0.0f}, {0, 11}, {220, 20});
        ui::label(levels,
                  fmt::format("{} – {}", first, first + mission_sel_locking::levels_in_mission - 1),
                  15, text_dim);
        // These lists count from 0, mission 1 being entry 0, unlike the level lists of the grid,
        // which start with an empty entry. The two must be filled in step, so that one index means
        // the same mission in both.
        missions.mission_unlocked.emplace_back(&open);
        missions.mission_locked.emplace_back(&shut);
    }

    // The eight slots hang under this object, which carries the Animator, while the title, the
    // badges and the arrows are children of the panel itself and stay outside it.
    SceneObject& page = ui::rect(e, p, "Page", {0.5f, 0.5f}, {0, -40}, {960, 400});
    page.add<Animator>();
    auto& grid = p.add<level_next_controller>();
    grid.PanelToOpen = &page;
    // Slots are numbered row by row: y = 100 makes 1 to 4 from left to right and y = -100 makes 5
    // to 8. The order of these calls matters, because build_level_slot appends to the grid's lists
    // and the position there has to equal the number. Columns 230 and rows 200 apart leave gaps of
    // 30 around tiles of 200 by 170.
    int s = 1;
    for (float y : {100.0f, -100.0f})
        for (float x : {-345.0f, -115.0f, 115.0f, 345.0f})
            build_level_slot(e, page, s++, {x, y}, menu, grid);

    ui::mirror_in_rtl(button(e, p, "PrevButton", "<", {0.0f, 0.5f}, {80, -40}, {100, 170}, &grid,
                             "pre_btn_click", {}, steel)
                          .object(),
                      true);
    ui::mirror_in_rtl(button(e, p, "NextButton", ">", {1.0f, 0.5f}, {-80, -40}, {100, 170}, &grid,
                             "next_btn_click", {}, steel)
                          .object(),
                      true);
    button(e, p, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &menu,
           "back_of_level_selection_pressed");
    button(e, p, "StoreButton", "STORE", {1.0f, 0.0f}, {-130, 60}, {200, 70}, &menu, "store_open",
           0, steel);
    coin_balance(e, p);
    return p;
}

/// A panel whose own controller comes later: a title, a line of text, and a back button that
/// returns to the panel it covered (or to `back_to`).
SceneObject& build_placeholder(Engine& e, SceneObject& canvas, std::string name, std::string title,
                               std::string line, SceneObject* back_to) {
    SceneObject& p = panel(e, canvas, std::move(name), std::move(title));
    SceneObject& box = ui::rect(e, p, "Body", {0.5f, 0.5f}, {0, 0}, {800, 300});
    framed_card(box);
    text(e, box, "Text", std::move(line), {0.5f, 0.5f}, {0, 0}, {760, 200}, 32, text_dim);
    // Back is bound to this component on the panel instead of main_menu_1, so a placeholder can be
    // closed without the controller having a method for it.
    auto& holder = p.add<PlaceholderPanel>();
    holder.prev_panel = back_to;
    button(e, p, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &holder, "back_pressed");
    return p;
}

SceneObject& build_languages_panel(Engine& e, SceneObject& canvas, main_menu_1& menu) {
    SceneObject& p = panel(e, canvas, "Languages", "CHOOSE LANGUAGE");
    p.add<language_selection>();
    // One button per string table, in the order of the language numbers (data/lang/languages.toml),
    // four on the upper row and the rest below. A button's first child marks it as the current
    // language, its second as another; its caption is the language's own name, not translated.
    const std::vector<LanguageEntry> languages = game_languages();
    // Each row is centred on its own number of buttons, 290 apart. With six languages the upper
    // row holds four, at x = -435, -145, 145 and 435, and the lower row two, at -145 and 145.
    // `std::min` covers a list shorter than four, which would otherwise be centred as if the row
    // were full.
    const int top = 4;
    const int count = static_cast<int>(languages.size());
    for (int n = 0; n < count; ++n) {
        const LanguageEntry& l = languages[static_cast<size_t>(n)];
        const int row = n < top ? 0 : 1;
        const int in_row = row == 0 ? std::min(count, top) : count - top;
        const int at = row == 0 ? n : n - top;
        const float x = (static_cast<float>(at) - 0.5f * static_cast<float>(in_row - 1)) * 290.0f;
        const float y = row == 0 ? 70.0f : -70.0f;
        Button& b = button(e, p, l.name + "Button", "", {0.5f, 0.5f}, {x, y}, {270, 100}, nullptr,
                           {}, {}, steel);
        SceneObject& o = b.object();
        // A click has two listeners: the first selects the language by its table name, the second,
        // added after it, tells the menu controller its number `n`. Both come from the same entry,
        // so the order of the list must not be changed on the way here.
        auto& setting = o.add<LanguageSetting>();
        setting.language = l.name;
        b.on_click.add(Binding::to(setting, "select"));
        b.on_click.add(Binding::to(menu, "language_selection_panel", n));
        // These two go by their position among the button's children, so anything else put on the
        // button, an icon for example, has to be added after them.
        SceneObject& chosen = ui::fill(e, o, "Selected");
        ui::image(chosen, gold).pointer_target = false;
        SceneObject& other = ui::fill(e, o, "Unselected");
        ui::image(other, steel).pointer_target = false;
        SceneObject& caption = ui::fill(e, o, "Text");
        // The text is set through `label`, as with the sound options, and not through `caption`,
        // which is for words that get translated. That is why the Arabic shaping is applied by
        // hand here; it runs on every entry, whatever its language.
        ui::label(caption, ArabicShaper::shape(l.caption, true, false), 40, text_light);
        auto& marks = o.add<UIHandle>();
        // A dark tone for the selected state, whose face is gold, and a light one for the other,
        // whose face is steel.
        marks.Selected = {16, 22, 18, 255};
        marks.unSelected = {236, 232, 214, 255};
    }
    button(e, p, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &menu,
           "language_has_been_changed");
    return p;
}

// Returns the prompt and hands back the question laid over it through `want_to_rate`, since the
// controller needs a reference to each. The main panel must be built already, because the prompt
// keeps a reference to it.
SceneObject& build_rate_prompt(Engine& e, SceneObject& canvas, main_menu_1& menu,
                               SceneObject& main_panel, SceneObject*& want_to_rate) {
    SceneObject& p = panel(e, canvas, "RatePrompt", "LEAVING THE YARD?");
    auto& prompt = p.add<rate_us_panel>();
    prompt.mainMenuPanel = &main_panel;
    SceneObject& box = ui::rect(e, p, "Body", {0.5f, 0.5f}, {0, -20}, {860, 420});
    framed_card(box);
    text(e, box, "Text", "A good rating keeps new missions coming.", {0.5f, 1.0f}, {0, -60},
         {800, 60}, 32);
    button(e, box, "RateButton", "RATE US", {0.5f, 0.5f}, {-200, 20}, {300, 80}, &menu,
           "rate_us_btn_pressed", {}, gold);
    button(e, box, "MoreGamesButton", "MORE GAMES", {0.5f, 0.5f}, {200, 20}, {300, 80}, &menu,
           "open_more_games1", {}, steel);
    // This is the one button here that goes to the prompt's own component, which knows the main
    // panel; the others call the controller.
    button(e, box, "StayButton", "KEEP PLAYING", {0.5f, 0.0f}, {-200, 70}, {300, 80}, &prompt,
           "NooooPressed");
    button(e, box, "QuitButton", "QUIT", {0.5f, 0.0f}, {200, 70}, {300, 80}, &menu,
           "share_close_main_menu_pressed", {}, danger);

    // The question fills the whole box and is added after the four buttons, so it covers them
    // until it is hidden. Its two answers share one controller method and differ by the argument,
    // 1 for yes and 0 for no.
    SceneObject& ask = ui::fill(e, box, "WantToRate");
    ui::image(ask, colour_from_bytes(34, 44, 36));
    text(e, ask, "Text", "Enjoying Tarnhollow?", {0.5f, 0.5f}, {0, 80}, {800, 80}, 44, gold);
    button(e, ask, "YesButton", "YES", {0.5f, 0.5f}, {-170, -60}, {260, 90}, &menu, "yes_or_no", 1);
    button(e, ask, "NoButton", "NO, QUIT", {0.5f, 0.5f}, {170, -60}, {260, 90}, &menu, "yes_or_no",
           0, danger);
    want_to_rate = &ask;
    return p;
}

// The text is fixed and names no amount, so the panel serves a reward of any size.
SceneObject& build_reward_panel(Engine& e, SceneObject& canvas, main_menu_1& menu) {
    SceneObject& p = panel(e, canvas, "Reward", "REWARD");
    SceneObject& box = ui::rect(e, p, "Body", {0.5f, 0.5f}, {0, 0}, {800, 300});
    framed_card(box);
    text(e, box, "Text", "Coins added to your balance.", {0.5f, 0.5f}, {0, 80}, {760, 80}, 34);
    button(e, box, "OkButton", "OK", {0.5f, 0.0f}, {0, 70}, {240, 80}, &menu, "close_reward_panel",
           {}, gold);
    return p;
}

} // namespace

const std::vector<std::string>& loading_tips() {
    // Built once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid.
    static const std::vector<std::string> tips = {
        "Crouch behind the low crates: they stop bullets.",
        "Each wave closes in from all sides. Keep moving.",
        "A medic kit brings you back from the brink.",
        "Air strikes clear a crowded yard in seconds.",
        "Upgrade your weapon's damage before the late levels.",
        "Head shots end a fight fastest.",
    };
    return tips;
}

SceneObject& build_menu_camera(Engine& e, const std::string& music) {
    SceneObject& camera = e.create_object("Main Camera");
    camera.set_tag(Camera::main_tag);
    camera.add<Camera>();
    camera.add<AudioSource>();
    // This switch is marked as sound and the one on the "Music" object as music, so the two
    // settings act on separate objects.
    camera.add<music_sound_on_off>().isMusic = false;
    auto& fx = camera.add<play_fx>();
    fx.click = GameClips::load("click");
    fx.back_btn = GameClips::load("back_btn");
    fx.buy_btn = GameClips::load("buy_btn");
    fx.upgrade_btn = GameClips::load("upgrade_btn");
    fx.weapon_equip_btn = GameClips::load("weapon_equip_btn");
    fx.play_sound = GameClips::load("play_sound");
    fx.Lock = GameClips::load("lock");
    camera.add<GameManager1>();
    // With an empty name no music object is created at all, and the caller still gets a complete
    // camera.
    if (!music.empty()) {
        SceneObject& player = e.create_object("Music");
        // The setting comes first on the object, so the loop starts at the saved volume.
        player.add<music_sound_on_off>().isMusic = true;
        auto& source = player.add<AudioSource>();
        source.clip = GameClips::load(music);
        source.loop = true;
        source.play_on_awake = true;
    }
    return camera;
}

SceneObject& build_loading_screen(Engine& e, SceneObject& parent) {
    SceneObject& p = ui::fill(e, parent, "Loading");
    // The loading screen fades in over what was there: half clear at its first showing, fully
    // clear at every later one.
    p.add<RawImage>().colour = backdrop;
    p.add<curve_fadeout>().speed = 6.0f;
    text(e, p, "Title", "LOADING", {0.5f, 0.5f}, {0, 120}, {800, 100}, 72, gold).display_font =
        true;
    SceneObject& back = ui::rect(e, p, "BarBack", {0.5f, 0.5f}, {0, 0}, {800, 34});
    ui::image(back, steel);
    SceneObject& bar_object = ui::fill(e, back, "Bar");
    Image& bar = ui::image(bar_object, gold);
    // The bar fills its whole track from the start. Progress is shown by the share of the image
    // that is drawn, 0 for none, and not by resizing the object.
    bar.fill_method = FillMethod::horizontal;
    bar.set_fill_amount(0.0f);
    ui::fill_in_reading_order(bar_object);
    TextLabel& percent = text(e, p, "Percentage", "0", {0.5f, 0.5f}, {0, -60}, {300, 60}, 40);
    TextLabel& tip = text(e, p, "Tip", "", {0.5f, 0.0f}, {0, 90}, {1100, 60}, 30, text_dim);
    tip.object().add<show_random_texts>().texts = loading_tips();
    // The loader holds direct references to the percentage and the bar, so the names of those
    // objects play no part in updating them.
    auto& loader = p.add<loading_text>();
    loader.percentage_loaded = &percent;
    loader.loading_bar = &bar;
    // Hidden last, when all children are built and wired. This is why registration does not list
    // the loading panel among those it hides.
    p.set_active(false);
    return p;
}

// The build order follows the references. The controller comes first because nearly every button
// binds to it, then the main panel, which the shops and prompts refer to, and the controller
// learns its panels at the end, when all of them exist. The lambda captures nothing and works only
// on the engine passed to it.
void register_main_menu_scene(Engine& engine) {
    engine.register_scene("main_menu", [](Engine& e) {
        build_language_manager(e);
        build_menu_backdrop(e, build_menu_camera(e, "menu_music"));
        SceneObject& controller = e.create_object("MenuController");
        auto& menu = controller.add<main_menu_1>();

        SceneObject& canvas = ui::canvas(e, "MenuCanvas");
        SceneObject& main_panel = build_main_panel(e, canvas, menu);
        SceneObject& settings = build_settings_panel(e, canvas, menu);
        build_controls_panel(e, canvas, *settings.child("Options")->child("ControlsButton"),
                             settings);
        SceneObject& levels = build_level_selection_panel(e, canvas, menu);
        add_level_page_extras(e, levels);
        // The shops need the main and level panels, so they follow those. The loading and reward
        // panels do not exist yet, so the shops receive them in a second step, finish_menu_shops,
        // near the end.
        const MenuShops shops = build_menu_shops(e, canvas, menu, main_panel, levels);
        SceneObject& weapons = *shops.weapons;
        SceneObject& upgrade = *shops.upgrade;
        SceneObject& languages = build_languages_panel(e, canvas, menu);
        SceneObject& store = *shops.store;
        SceneObject& coins = *shops.coins;
        // Filled in by build_rate_prompt on the next line and passed on to the controller below.
        SceneObject* want_to_rate = nullptr;
        SceneObject& rate = build_rate_prompt(e, canvas, menu, main_panel, want_to_rate);
        SceneObject& share = build_placeholder(e, canvas, "Share", "SHARE",
                                               "Tell your friends about the yard.", &main_panel);
        button(e, share, "ShareButton", "SHARE", {0.5f, 0.0f}, {0, 160}, {260, 80}, &menu,
               "share_game", {}, gold);
        SceneObject& reward = build_reward_panel(e, canvas, menu);
        SceneObject& loading = build_loading_screen(e, canvas);

        // The main panel is left out on purpose, as it is the one the scene opens with. A new
        // panel made with `panel` starts active and would cover it, so it has to be added to this
        // list.
        for (SceneObject* hidden : {&settings, &levels, &weapons, &upgrade, &languages, &store,
                                    &coins, &rate, &share, &reward})
            hidden->set_active(false);
        build_main_menu_ads(e, canvas);

        // The buttons were bound to the controller before it knew any panel. These references have
        // to be complete before the first click, and a new panel that the controller switches
        // needs its line here too.
        menu.main_menu_panel = &main_panel;
        menu.setting_menu_panel = &settings;
        menu.level_selection_panel = &levels;
        menu.Weapon_Selection = &weapons;
        menu.Weapon_Upgrade_panel = &upgrade;
        menu.languages_panel = &languages;
        menu.store_panel = &store;
        menu.nec_panel = &coins;
        menu.rate_us_panel = &rate;
        menu.share_panel = &share;
        menu.want_to_rate = want_to_rate;
        menu.reward_panel = &reward;
        menu.loading_panel = &loading;
        finish_menu_shops(e, shops, loading, reward, menu);
        add_menu_motion(e);
        build_main_menu_promotion(e, menu, rate, main_panel);
    });
}

} // namespace th
