/*
 * Builds one settings panel as a tree of scene objects and connects its widgets to the components
 * that hold the settings. Each row puts a caption on the left of a framed box and a control on the
 * right, both at the same height. Clicks and slider changes reach the components through bindings
 * that name a method as text, so renaming such a method means changing the text here too. The
 * panel is hidden before the key bindings panel is built from it, and the door button is connected
 * last, once there is a panel to open.
 */
#include "scenes/controls_panel.h"

#include "economy/panel_door.h"
#include "menus/graphics_quality_button.h"
#include "menus/placeholder_panel.h"
#include "menus/setting_slider.h"
#include "menus/setting_switch.h"
#include "platform/app/display_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "scenes/key_bindings_panel.h"
#include "scenes/menu_style.h"
#include "scenes/ui_builder.h"

namespace th {

namespace {

using namespace menu_style;

/// A row's caption at the left of the panel's box.
void row_caption(Engine& e, SceneObject& box, const std::string& name, const char* words, float y) {
    // The suffix keeps the caption's object apart from the control, which carries the bare name
    // under the same box.
    text(e, box, name + "Caption", words, {0.5f, 0.5f}, {-230, y}, {340, 50}, 30).alignment =
        TextAlignment::middle_left;
}

// One button carries two stacked faces, "On" and "Off", each filling it. The SettingSwitch gets
// both faces, the saved key and the default, and a click calls its toggle.
void switch_row(Engine& e, SceneObject& box, const char* name, const char* words, const char* key,
                bool default_on, float y) {
    row_caption(e, box, name, words, y);
    SceneObject& o = ui::rect(e, box, name, {0.5f, 0.5f}, {200, y}, {160, 56});
    ui::image(o, steel);
    Button& b = o.add<Button>();
    auto& setting = o.add<SettingSwitch>();
    setting.key = key;
    setting.default_on = default_on;
    SceneObject& on = ui::fill(e, o, "On");
    // The face covers the whole button, so it must not be a pointer target, or it would stand
    // between the pointer and the button.
    ui::image(on, olive).pointer_target = false;
    ui::caption(ui::fill(e, on, "Text"), "ON", 28, text_light).alignment =
        TextAlignment::middle_centre;
    SceneObject& off = ui::fill(e, o, "Off");
    ui::image(off, locked_grey).pointer_target = false;
    ui::caption(ui::fill(e, off, "Text"), "OFF", 28, text_dim).alignment =
        TextAlignment::middle_centre;
    setting.on_face = &on;
    setting.off_face = &off;
    b.on_click.add(Binding::to(setting, "toggle"));
}

/// The graphics quality: LOW, MEDIUM and HIGH in turn, the choice the main settings' GRAPHICS
/// button keeps, so a level's pause reaches it too.
void graphics_row(Engine& e, SceneObject& box, float y) {
    row_caption(e, box, "GraphicsButton", "GRAPHICS", y);
    SceneObject& o = ui::rect(e, box, "GraphicsButton", {0.5f, 0.5f}, {200, y}, {160, 56});
    ui::image(o, steel);
    auto& choice = o.add<GraphicsQualityButton>();
    o.add<Button>().on_click.add(Binding::to(choice, "cycle"));
    // The three arrays run in the same order: index 1 makes the face "Medium", writes MEDIUM on it
    // and stores it in choice.medium. A further quality needs an entry in each array and a higher
    // loop bound.
    ObjectHandle* faces[] = {&choice.low, &choice.medium, &choice.high};
    const char* names[] = {"Low", "Medium", "High"};
    const char* words[] = {"LOW", "MEDIUM", "HIGH"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& face = ui::fill(e, o, names[i]);
        ui::caption(face, words[i], 26, text_light).alignment = TextAlignment::middle_centre;
        *faces[i] = &face;
    }
}

} // namespace

SceneObject& build_controls_panel(Engine& e, SceneObject& canvas, SceneObject& door,
                                  SceneObject& from) {
    namespace ds = display_settings;
    SceneObject& p = ui::fill(e, canvas, "Controls");
    ui::image(p, backdrop);
    text(e, p, "Title", "CONTROLS", {0.5f, 1.0f}, {0, -80}, {800, 90}, 64, gold).display_font =
        true;
    SceneObject& box = ui::rect(e, p, "Options", {0.5f, 0.5f}, {0, -10}, {900, 440});
    framed_card(box);

    // Caption, track and readout share this height, which keeps the row on one line.
    const float fov_y = 150.0f;
    row_caption(e, box, "FieldOfView", "FIELD OF VIEW", fov_y);
    SceneObject& track = ui::rect(e, box, "FieldOfView", {0.5f, 0.5f}, {150, fov_y}, {300, 26});
    ui::image(track, steel);
    Slider& slider = track.add<Slider>();
    SceneObject& fill = ui::fill(e, track, "Fill");
    ui::image(fill, olive).pointer_target = false;
    SceneObject& handle = ui::rect(e, track, "Handle", {0, 0.5f}, {0, 0}, {30, 46});
    ui::image(handle, gold).pointer_target = false;
    slider.fill_rect = fill.get<UiRect>();
    slider.handle_rect = handle.get<UiRect>();
    slider.set_whole_numbers(true);
    slider.set_range(ds::narrowest_view, ds::widest_view);
    // The starting 60 is set without an event, and the listener is added only after SettingSlider
    // has its fields, so building the panel does not pass for a change by the player. The same 60
    // stands in the readout and in default_value; change all three together.
    slider.set_value_without_event(60.0f);
    TextLabel& degrees =
        text(e, box, "FieldOfViewValue", "60", {0.5f, 0.5f}, {350, fov_y}, {80, 50}, 30, gold);
    auto& fov = track.add<SettingSlider>();
    fov.key = ds::field_of_view_key;
    fov.lowest = ds::narrowest_view;
    fov.highest = ds::widest_view;
    fov.default_value = 60.0f;
    fov.slider = &slider;
    fov.readout = &degrees;
    slider.on_value_changed.add(Binding::to(fov, "on_slider_change"));

    // Rows are 70 apart: 150, 80, 10, -60, -130. The box is 440 high, so its lower edge is at
    // -220, and one more row at -200 would not fit a control 56 high.
    switch_row(e, box, "InvertLookButton", "INVERT LOOK", ds::invert_look_key, false, 80.0f);
    switch_row(e, box, "FullScreenButton", "FULL SCREEN", ds::fullscreen_key, false, 10.0f);
    switch_row(e, box, "VsyncButton", "V-SYNC", ds::vsync_key, true, -60.0f);
    graphics_row(e, box, -130.0f);

    auto& back = p.add<PlaceholderPanel>();
    back.prev_panel = &from;
    button(e, p, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &back, "back_pressed");
    // No click target is given here; the button's object goes to build_key_bindings_panel below,
    // with this panel beside it.
    Button& keys = button(e, p, "KeysButton", "KEY BINDINGS", {1.0f, 0.0f}, {-170, 60}, {280, 70},
                          nullptr, {}, {}, steel);
    p.set_active(false);
    build_key_bindings_panel(e, canvas, keys.object(), p);

    // The opener sits on the door, not on the panel. A door without a Button still gets it, but no
    // click is bound.
    auto& opens = door.add<panel_door>();
    opens.from = &from;
    opens.to = &p;
    if (Button* b = door.get<Button>()) b->on_click.add(Binding::to(opens, "open"));
    return p;
}

} // namespace th
