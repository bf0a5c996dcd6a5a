// The gameplay scene "1": the level's arena (data/arenas.toml) with its cover and spawn markers,
// the player rig with the auto-fire aid, the referee with the HUD controller and its read-out
// feed, the wave system fed from data/levels.toml, the level starter, the consumables with the
// air-strike jet, and the HUD canvas: the controls the tutorials hide and show, the read-outs,
// radar, zoom slider and bullet icons, the pause panel, the end panels with their offers, the
// item store with the coin packs and the gift panel (scenes/gameplay/), and the loading screen.
#include "scenes/gameplay_scene.h"
#include "level/ammo_readout.h"
#include "level/armour_readout.h"
#include "level/level_brief.h"
#include "level/view_settings.h"
#include "level/wave_readout.h"
#include "platform/kit/weapon_zoom.h"
#include "platform/ui/device_look.h"
#include "scenes/controls_panel.h"
#include "scenes/gameplay/level_refused_screen.h"
#include "ui/objects_enabling_or_disabling.h"

#include "audio/game_clips.h"
#include "audio/play_fx.h"
#include "level/air_strike_jet.h"
#include "level/clip_size_manager.h"
#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/game_starter.h"
#include "level/hud_feed.h"
#include "level/in_game_gui.h"
#include "level/make_cross_hair_red.h"
#include "level/radar_handler.h"
#include "level/radial_slider_zoom.h"
#include "level/show_values.h"
#include "level/store_item_controller.h"
#include "menus/key_label.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/hud_radar.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/player_rig.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/soldier_template.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "scenes/ad_wiring.h"
#include "scenes/gameplay/arenas.h"
#include "scenes/gameplay/device_looks.h"
#include "scenes/gameplay/level_motion.h"
#include "scenes/gameplay/level_props.h"
#include "scenes/gameplay/level_shops.h"
#include "scenes/gameplay/level_sound.h"
#include "scenes/gameplay/player_settings.h"
#include "scenes/language_data.h"
#include "scenes/level_data.h"
#include "scenes/main_menu_scene.h"
#include "scenes/promotion.h"
#include "scenes/ui_builder.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {

// Builds the playable level when scene "1" is loaded and hands control over to its components. The
// builder loads the level table and then the arenas, and a failure of either puts up a refusal
// screen in place of the level. It goes on to make the arena, the player rig, the referee, the
// wave system and the HUD, choosing the level by the shared GameManager::level_no. The components
// depend on one another, so most of their references are filled in at the end, when the objects
// exist. Sound and the player's saved settings come last because they change what was built before
// them.
SceneObject& hud_button(Engine& e, SceneObject& parent, std::string name, std::string caption,
                        glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                        Behaviour* target = nullptr, std::string op = {}, Arg argument = {}) {
    return ui::button(e, parent, std::move(name), std::move(caption), anchor, offset, size, target,
                      std::move(op), std::move(argument))
        .object();
}

/// A label on its own rectangle; words are translated.
TextLabel& hud_text(Engine& e, SceneObject& parent, std::string name, std::string text,
                    glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, int font_size) {
    // The words go on the rectangle's own object, so text().object() is that rectangle and can
    // carry further components, as value_label and the armour number do.
    return ui::words_or_label(ui::rect(e, parent, std::move(name), anchor, offset, size),
                              std::move(text), font_size);
}

/// The words the start panel names the arena `name` (data/arenas.toml) with.
std::string arena_caption(const std::string& name) {
    // Matches the arena names exactly, and any other name falls through to ARMY YARD. An arena
    // added to the data file therefore shows that caption until it gets a line here.
    if (name == "depot") return "CONTAINER DEPOT";
    if (name == "street") return "VILLAGE STREET";
    return "ARMY YARD";
}

/// A key's hint on `control`, drawn only for the mouse and keys (`keys`) or a controller (`pad`).
SceneObject& key_hint(Engine& e, SceneObject& control, const char* keys, const char* pad,
                      glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    SceneObject& hint = ui::rect(e, control, "KeyHint", anchor, offset, size);
    // The hint lies over its control, so its image must not take the pointer; otherwise a click on
    // the hint would miss the button beneath.
    ui::image(hint, {0.95f, 0.85f, 0.45f, 0.9f}).pointer_target = false;
    // The letters are seven tenths of the hint's height, with the fraction cut off: a hint 28 tall
    // gives 19.6 and so size 19.
    ui::words_or_label(hint, keys, static_cast<int>(size.y * 0.7f), {0.08f, 0.08f, 0.08f, 1})
        .alignment = TextAlignment::middle_centre;
    DeviceLook& look = hint.add<DeviceLook>();
    look.keys_and_pad_only = true;
    look.pad_text = pad;
    return hint;
}

/// The hint of the key `action` is on, following the player's bindings.
void bound_key_hint(Engine& e, SceneObject& control, KeyAction action, const char* pad,
                    glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    // The keyboard text is left for KeyLabel to write from the binding of `action`, while the
    // controller's sign is fixed text. A new key binding thus changes only what keyboard players
    // see.
    SceneObject& hint = key_hint(e, control, "", pad, anchor, offset, size);
    KeyLabel& key = hint.add<KeyLabel>();
    key.action = action;
    // Relies on key_hint having put the label on the hint object itself; if the words moved to a
    // child, this lookup would no longer find them.
    key.text = hint.get<TextLabel>();
}

/// A full-screen panel behind a darkened backdrop that takes every pointer, hidden at start.
SceneObject& overlay(Engine& e, SceneObject& parent, std::string name, std::string title,
                     float darkness = 0.7f) {
    SceneObject& panel = ui::fill(e, parent, std::move(name));
    ui::image(panel, {0, 0, 0, darkness});
    if (!title.empty())
        hud_text(e, panel, "Title", std::move(title), {0.5f, 0.5f}, {0, 200}, {900, 80}, 52)
            .display_font = true;
    // The panel is hidden before its callers add their buttons and texts to it. Whoever is to show
    // it needs its reference, which for most of these panels is handed to the HUD controller near
    // the end of the builder.
    panel.set_active(false);
    return panel;
}

/// A value label (coins, medic kits or air strikes) with a caption before it.
void value_label(Engine& e, SceneObject& parent, std::string name, std::string caption,
                 show_values::value_type type, glm::vec2 anchor, glm::vec2 offset) {
    // Caption and number stand on either side of `offset`, 90 to the left and 50 to the right. For
    // the coins of the fail panel, at x 160, that puts the caption's middle at 70 and the number's
    // at 210, short of the + button at 300.
    hud_text(e, parent, name + "Caption", std::move(caption), anchor, offset + glm::vec2(-90, 0),
             {160, 40}, 26);
    TextLabel& text =
        hud_text(e, parent, name, "0", anchor, offset + glm::vec2(50, 0), {100, 40}, 30);
    // The component sits on the number's own object and is told by `type` which saved amount to
    // show; the "0" is only what stands there until it writes.
    show_values& label = text.object().add<show_values>();
    label.type = type;
    label.text = &text;
}

/// The current level's row: the last row (logged) when the level is beyond the table.
const LevelRow& level_row(const LevelData& data) {
    const size_t n = data.levels.size();
    const int level = GameManager::level_no;
    // Levels count from 1 and rows from 0: with ten rows, level 10 takes index 9, while level 11
    // drops through to the last row. The test for at least 1 comes before the cast, since a
    // negative number would turn into a huge unsigned one. A level of 0 or less also ends at the
    // last row.
    if (level >= 1 && static_cast<size_t>(level) <= n)
        return data.levels[static_cast<size_t>(level) - 1];
    log_warning("level {} is beyond the level table; playing with the time of level {}", level, n);
    // Needs a table with at least one row, as back() has no meaning on an empty vector.
    return data.levels.back();
}

} // namespace

void register_gameplay_scene(Engine& engine) {
    // The lambda captures nothing, so a restart or the next level is built afresh from the level
    // number, the tables and the saved settings as they stand when it runs.
    engine.register_scene("1", [](Engine& e) {
        std::string error;
        const std::shared_ptr<const LevelData> data = shared_level_data(level_data_file(), error);
        if (!data) {
            // Returning here matters as much as the screen: the lines below dereference the table
            // without asking again. `error` carries the loader's reason to the player.
            build_level_refused_screen(e, error);
            return;
        }

        build_language_manager(e);
        const std::shared_ptr<const std::vector<Arena>> arenas =
            shared_arenas(arena_data_file(), error);
        if (!arenas) {
            build_level_refused_screen(e, error);
            return;
        }
        // This is a reference into the shared table, which `data` keeps alive only as far as this
        // builder needs it. Code that outlives the builder, such as a click handler, must take
        // values from the row and not hold the reference.
        const LevelRow& this_level = level_row(*data);
        const Arena& arena_kind = arena_named(*arenas, this_level.arena);
        // The markers and the two tutorial places are used near the end, by the starter and the
        // wave system. Both tutorial pointers are dereferenced unasked, so build_arena has to
        // supply them for whichever arena the level names.
        const BuiltArena arena = build_arena(e, arena_kind);
        const std::vector<ObjectHandle>& markers = arena.markers;
        SceneObject& tutorial_player = *arena.tutorial_player;
        SceneObject& tutorial_enemy = *arena.tutorial_enemy;

        // A copy, because the table is shared and const while these figures are this level's own:
        // the carried shop weapon is worked in before the rig is built from them.
        PlayerRigSettings player_settings = data->player;
        // The shop's tables, read once for the carried weapon and the level's shops.
        const ShopTables shop = ShopTables::load();
        // The carried weapon takes effect in two steps. The settings are dealt with before the rig
        // exists, and the loadout is kept so that it can be applied to the finished weapon
        // afterwards.
        const std::optional<WeaponLoadout> carried = carry_shop_weapon(shop, player_settings);
        const PlayerRig rig = build_player_rig(e, player_settings);
        // Without a carried weapon the optional is empty and the rig keeps its table figures. The
        // second test makes front() valid, and only the first weapon of the rig gets the loadout.
        if (carried && !rig.weapon_behaviours.empty())
            carried->apply(*rig.weapon_behaviours.front());
        // The HUD's sounds play from the player's camera, the main camera of this scene.
        rig.camera->add<AudioSource>();
        play_fx& fx = rig.camera->add<play_fx>();
        fx.click = GameClips::load("click");
        fx.buy_btn = GameClips::load("buy_btn");
        fx.weapon_equip_btn = GameClips::load("weapon_equip_btn");
        fx.medic_sound = GameClips::load("medic_sound");
        fx.request_air_strike = GameClips::load("request_air_strike");
        fx.open_fire = GameClips::load("open_fire");
        fx.under_heavy_fire = GameClips::load("under_heavy_fire");
        fx.player_killed = GameClips::load_numbered("player_killed");
        MakeCrossHairRed& aim = rig.root->add<MakeCrossHairRed>();
        // The aid looks on the same layers as the player's shots, so that what it takes for a
        // target and what a bullet can strike stay in agreement. Change the two together.
        aim.layerMask = KitLayers::player_shots;

        // The HUD canvas is made before the referee: the HUD controller looks it up by its tag
        // when it is created.
        SceneObject& hud = ui::canvas(e, "HudCanvas");
        hud.set_tag(RadarHandler::tag);
        RadarHandler& radar_handler = hud.add<RadarHandler>();

        SceneObject& referee = e.create_object("GameManager");
        referee.set_tag("ingamegui");
        GameManager& gm = referee.add<GameManager>();
        InGameGUI& gui = referee.add<InGameGUI>();
        HudFeed& feed = referee.add<HudFeed>();

        SceneObject& voice = e.create_object("InteractiveSound");
        voice.set_tag("interactive_sound");
        // One voice source is shared: the HUD controller and the level starter are both given it
        // below, and add_level_sound receives its object. Settings changed on it for one of them
        // are heard from the others too.
        AudioSource& vocal = voice.add<AudioSource>();

        SceneObject& ws = e.create_object("WaveSystem");
        ws.set_tag("wavesystem");
        EnemyWaveSystem& waves = ws.add<EnemyWaveSystem>();
        SceneObject& starter_object = e.create_object("GameStarter");
        game_starter& starter = starter_object.add<game_starter>();

        SceneObject& items = e.create_object("StoreItemController");
        items.set_tag(store_item_controller::tag);
        store_item_controller& consumables = items.add<store_item_controller>();
        // The jet's template has to be in place before add_level_sound runs at the end, because
        // that call wraps it so that its copies carry their sounds.
        consumables.jet = air_strike_jet::make_template(data->air_strike);

        // The gameplay HUD: controls on GamePlayCanvas, read-outs on GamePLayUiCanvas.
        SceneObject& play = ui::fill(e, hud, "GamePlayCanvas");
        SceneObject& readouts = ui::fill(e, hud, "GamePLayUiCanvas");
        // Health and armour as desktop shooters show them: a cross, the bar and a big number,
        // then the shield and the armour's number.
        hud_text(e, play, "HealthIcon", "\u271a", {0, 1}, {38, -40}, {40, 40}, 34).colour =
            colour_from_bytes(220, 60, 60);
        SceneObject& health_back = ui::rect(e, play, "HealthBack", {0, 1}, {165, -40}, {200, 22});
        ui::image(health_back, {0, 0, 0, 0.5f});
        SceneObject& health = ui::fill(e, health_back, "HealthBar");
        Image& health_bar = ui::image(health, colour_from_bytes(200, 40, 40));
        // The bar fills its 200-wide back and is drawn by fraction, so a fill of 0.5 covers 100 of
        // it. Its rectangle never needs resizing when health changes.
        health_bar.fill_method = FillMethod::horizontal;
        TextLabel& health_number =
            hud_text(e, play, "HealthValue", "100", {0, 1}, {320, -40}, {90, 44}, 36);
        TextLabel& armour_number =
            hud_text(e, play, "ArmourValue", "100", {0, 1}, {475, -40}, {90, 44}, 36);
        ui::value_icon(armour_number.object(), "armour", 36.0f);
        SceneObject& crosshair = ui::rect(e, play, "Crosshair", {0.5f, 0.5f}, {0, 0}, {24, 24});
        Image& crosshair_image = ui::image(crosshair, {1, 1, 1, 0.9f});
        // The crosshair stands in the middle of the view, so it lets the pointer through; as a
        // target it would swallow look drags that start on it.
        crosshair_image.pointer_target = false;
        SceneObject& look = ui::rect(e, play, "LookArea", {0.7f, 0.5f}, {0, 0}, {760, 720});
        // Fully transparent, yet it takes the pointer, which is how a drag over the empty view
        // reaches the look control. It is made before the buttons so that they lie over it and
        // keep their own presses.
        ui::image(look, {0, 0, 0, 0}).pointer_target = true;
        SceneObject& joystick = ui::rect(e, play, "JoyStick", {0, 0}, {170, 170}, {220, 220});
        ui::image(joystick, {1, 1, 1, 0.25f});
        SceneObject& fire =
            hud_button(e, play, "FireButton", "FIRE", {1, 0}, {-150, 170}, {170, 170});
        SceneObject& weapon_switch =
            hud_button(e, play, "WeaponSwitchButton", "SWAP", {1, 0}, {-330, 90}, {120, 80},
                       rig.player_weapons, "SelectNextWeapon");
        // SWAP has two listeners: the rig's weapons change the weapon, and the starter is told of
        // it as well. The operation is found by its name, so the string must keep the method's
        // exact spelling.
        weapon_switch.get<Button>()->on_click.add(Binding::to(starter, "WeaponSitched"));
        SceneObject& pause = hud_button(e, play, "PauseButton", "II", {1, 1}, {-60, -50}, {80, 70},
                                        &gui, "paused_btn_pressed");
        SceneObject& jump = hud_button(e, play, "JumpButton", "JUMP", {1, 0}, {-150, 330},
                                       {120, 80}, rig.walker, "Jump");
        SceneObject& crouch = hud_button(e, play, "CrouchButton", "CROUCH", {1, 0}, {-330, 290},
                                         {120, 80}, rig.walker, "Crouch");
        SceneObject& autoshoot = hud_button(e, play, "autoshoot", "AUTO", {1, 1}, {-170, -50},
                                            {110, 70}, &gui, "AutoShootButtonPressed");
        Image& autoshoot_image = *autoshoot.get<Image>();
        // White leaves the picture untinted, so the green of the on sprite and the grey of the off
        // sprite show in their own colours when the HUD controller swaps them.
        autoshoot_image.colour = {1, 1, 1, 1};
        gui.OnAutoShootSprite = Sprite::whole(
            Picture::filled(8, 8, {60, 170, 80, 230}, "auto_fire_on"), "auto_fire_on");
        gui.OffAutoShootSprite = Sprite::whole(
            Picture::filled(8, 8, {70, 76, 84, 230}, "auto_fire_off"), "auto_fire_off");
        // The stick, FIRE and the look area carry no operation of their own; this call is what
        // joins them to the rig. It has to follow the making of the three.
        attach_touch_controls(rig, &joystick, &fire, &look);

        // The zoom slider: a finger pressed on it and slid down zooms in.
        SceneObject& zoom = ui::rect(e, play, "ZoomButton", {1, 0}, {-330, 190}, {110, 110});
        ui::image(zoom, {0, 0, 0, 0.3f});
        radial_slider_zoom& slider = zoom.add<radial_slider_zoom>();
        SceneObject& zoom_bar = ui::fill(e, zoom, "Bar");
        Image& zoom_fill = ui::image(zoom_bar, colour_from_bytes(240, 200, 60, 220));
        zoom_fill.fill_method = FillMethod::radial_360;
        zoom_fill.fill_origin = 2;
        zoom_fill.pointer_target = false;
        zoom_fill.set_fill_amount(0.0f);
        // The knob covers the whole slider and only its dot is seen. The dot lies 47 from the
        // middle (half of 110, less 8), so turning the knob about its centre carries the dot round
        // the rim without working out a position.
        SceneObject& knob = ui::fill(e, zoom, "Knob");
        SceneObject& knob_dot = ui::rect(e, knob, "Dot", {0.5f, 1}, {0, -8}, {16, 16});
        ui::image(knob_dot, {1, 1, 1, 1}).pointer_target = false;
        hud_text(e, zoom, "Caption", "ZOOM", {0.5f, 0.5f}, {0, 0}, {100, 30}, 22);
        slider._bar = &zoom_fill;
        slider.button = knob.get<UiRect>();

        // The consumables, on the in-level panel the item store returns to.
        SceneObject& ingame = ui::fill(e, play, "ingame_penel");
        SceneObject& strike_button =
            hud_button(e, ingame, "AirStrikeButton", "AIR STRIKE", {1, 0.5f}, {-110, 150},
                       {200, 70}, &gui, "air_strike_pressed");
        TextLabel& strike_count =
            hud_text(e, strike_button, "Count", "0", {1, 1}, {-10, -10}, {40, 30}, 24);
        SceneObject& medic_button = hud_button(e, ingame, "MedicButton", "MEDIC", {1, 0.5f},
                                               {-110, 70}, {200, 70}, &gui, "medi_kit_pressed");
        TextLabel& medic_count =
            hud_text(e, medic_button, "Count", "0", {1, 1}, {-10, -10}, {40, 30}, 24);
        ui::icon(strike_button, "air_strike", {1, 1, 1, 1}, 30.0f);
        ui::icon(medic_button, "medic", {1, 1, 1, 1}, 30.0f);

        // The tutorial's hint hangs below the time and kills read-outs, never over them.
        SceneObject& tutorial = ui::rect(e, play, "TutorialMian", {0.5f, 1}, {0, -185}, {700, 130});
        ui::image(tutorial, {0, 0, 0, 0.6f});
        SceneObject& tut1 = ui::fill(e, tutorial, "TutFirstLevel");
        ui::caption(tut1, "Find the enemy and take him down", 30);
        SceneObject& tut2 = ui::fill(e, tutorial, "TutSecondLevel");
        ui::caption(tut2, "Switch your weapon", 30);
        SceneObject& move_hint = ui::rect(e, play, "JoyStickPanel", {0, 0}, {170, 330}, {300, 60});
        ui::caption(move_hint, "Move with the stick", 24);
        SceneObject& fire_hint = ui::rect(e, play, "FirePanel", {1, 0}, {-150, 300}, {300, 60});
        ui::caption(fire_hint, "Press to fire", 24);
        // The pages are hidden as well as the box around them, so showing the box alone shows no
        // words. The starter, which gets these five objects below, has to turn on both the box and
        // the page it wants.
        for (SceneObject* o : {&tutorial, &tut1, &tut2, &move_hint, &fire_hint})
            o->set_active(false);

        // Read-outs: time, kills, the radar and the bullet icons.
        TextLabel& time_text =
            hud_text(e, readouts, "Time", "00:00", {0.5f, 1}, {0, -40}, {200, 50}, 40);
        hud_text(e, readouts, "KillsCaption", "KILLS", {0.5f, 1}, {-50, -85}, {100, 34}, 24);
        TextLabel& kills_text =
            hud_text(e, readouts, "Kills", "0", {0.5f, 1}, {40, -85}, {80, 34}, 28);
        SceneObject& radar = ui::rect(e, readouts, "Radar", {0, 1}, {110, -160}, {160, 160});
        ui::image(radar, {0.1f, 0.25f, 0.1f, 0.5f}).pointer_target = false;
        SceneObject& radar_self = ui::rect(e, radar, "You", {0.5f, 0.5f}, {0, 0}, {10, 10});
        ui::image(radar_self, {1, 1, 1, 1}).pointer_target = false;
        HudRadar& radar_display = radar.add<HudRadar>();
        radar_display.centre = rig.root;
        radar_display.range = 50.0f;
        radar.set_active(false); // the HUD controller shows it
        // The handler sits on the tagged canvas that the HUD controller looks up, and through it
        // the controller reaches the radar. This line is the link between the two.
        radar_handler.Radar = &radar;
        SceneObject& bullets = ui::rect(e, readouts, "BulletIcons", {0.5f, 0}, {0, 40}, {250, 34});
        clip_size_manager& clip_display = bullets.add<clip_size_manager>();
        // Six icons, 42 apart: icon 0 stands at x 20 and icon 5 at 230, inside the strip's 250.
        // They are added in order, so the place in `bullets` equals k, and the grey icon 0 stays
        // first.
        for (int k = 0; k <= 5; ++k) {
            SceneObject& icon = ui::rect(e, bullets, "Bullet" + std::to_string(k), {0, 0.5f},
                                         {20.0f + 42.0f * k, 0}, {14, 30});
            ui::image(icon,
                      k == 0 ? Colour{0.6f, 0.6f, 0.6f, 0.8f} : Colour{0.95f, 0.8f, 0.3f, 1.0f})
                .pointer_target = false;
            clip_display.bullets.emplace_back(&icon);
        }
        SceneObject& fired = ui::rect(e, bullets, "FiredBullet", {1, 0.5f}, {0, 0}, {20, 30});
        ui::image(fired, {1, 0.5f, 0.2f, 1}).pointer_target = false;
        // Hidden here and handed to the clip display, which decides when the fired bullet is seen.
        fired.set_active(false);
        clip_display.fired_bullet_anim = &fired;

        // Ammunition, bottom right under the fire button: the magazine big, the reserve beside it.
        SceneObject& ammo = ui::rect(e, readouts, "Ammo", {1, 0}, {-150, 40}, {240, 60});
        TextLabel& rounds = hud_text(e, ammo, "Rounds", "0", {0, 0.5f}, {70, 0}, {140, 60}, 48);
        // The two numbers face each other across a small gap: the rounds end at x 140 and the
        // reserve begins at 145. With the rounds aligned right and the reserve left, more digits
        // grow outward and the gap stays put.
        rounds.alignment = TextAlignment::middle_right;
        TextLabel& reserve = hud_text(e, ammo, "Reserve", "", {0, 0.5f}, {190, -6}, {90, 40}, 28);
        reserve.alignment = TextAlignment::middle_left;
        SceneObject& reloading =
            ui::rect(e, readouts, "Reloading", {0.5f, 0.5f}, {0, -60}, {360, 40});
        ui::caption(reloading, "RELOADING", 26, {1.0f, 0.85f, 0.3f, 1.0f}).alignment =
            TextAlignment::middle_centre;
        // The component sits on Ammo and not on the RELOADING words, so it never has to hide the
        // object it lives on. It alone is given those words, which are not hidden by this builder.
        auto& ammo_readout = ammo.add<AmmoReadout>();
        ammo_readout.weapons = rig.player_weapons;
        ammo_readout.rounds = &rounds;
        ammo_readout.reserve = &reserve;
        ammo_readout.reloading = &reloading;

        // The fight's progress: the wave line under the kills, a banner as each wave comes, a
        // notice as each enemy falls.
        TextLabel& wave_line =
            hud_text(e, readouts, "WaveLine", "", {0.5f, 1}, {0, -122}, {500, 34}, 24);
        SceneObject& wave_banner =
            ui::rect(e, readouts, "WaveBanner", {0.5f, 0.5f}, {0, -230}, {700, 70});
        ui::image(wave_banner, {0, 0, 0, 0.45f}).pointer_target = false;
        TextLabel& banner_words = ui::label(wave_banner, "", 40, {1.0f, 0.85f, 0.3f, 1.0f});
        banner_words.alignment = TextAlignment::middle_centre;
        SceneObject& kill_notice =
            ui::rect(e, readouts, "KillNotice", {0.5f, 0.5f}, {0, 60}, {400, 40});
        ui::caption(kill_notice, "ENEMY DOWN", 26, colour_from_bytes(230, 80, 60)).alignment =
            TextAlignment::middle_centre;
        // Placed on the read-outs' root for the same reason as the ammunition's component: the
        // banner and the kill notice come and go, while this object remains to bring them back.
        auto& wave_readout = readouts.add<WaveReadout>();
        wave_readout.waves = &waves;
        wave_readout.line = &wave_line;
        wave_readout.banner = &wave_banner;
        wave_readout.banner_text = &banner_words;
        wave_readout.kill_notice = &kill_notice;

        // The keys of the consumables, AUTO and the pause, for the mouse and keys or a controller.
        bound_key_hint(e, strike_button, KeyAction::air_strike, "\u2191", {0, 0.5f}, {-22, 0},
                       {28, 28});
        bound_key_hint(e, medic_button, KeyAction::medic, "\u2193", {0, 0.5f}, {-22, 0}, {28, 28});
        bound_key_hint(e, autoshoot, KeyAction::auto_fire, "X", {0, 0.5f}, {-20, 0}, {26, 26});
        // A sibling of the pause button at the same anchor and offset, not its child, so the key
        // can be shown where the button itself is not. The starter therefore gets both and must
        // treat them as a pair.
        SceneObject& pause_hint = ui::rect(e, play, "PauseHint", {1, 1}, {-60, -50}, {80, 56});
        // Esc is written as fixed text and not through bound_key_hint, so this hint does not
        // follow the player's bindings.
        key_hint(e, pause_hint, "Esc", "\u2261", {0.5f, 0.5f}, {0, 0}, {72, 40});

        // Built with fill and not with overlay, since this panel must be in view when the level
        // opens; overlay would leave it hidden.
        SceneObject& start_panel = ui::fill(e, hud, "start_panel");
        ui::image(start_panel, {0, 0, 0, 0.55f});
        hud_text(e, start_panel, "Title", "MISSION", {0.5f, 0.5f}, {0, 176}, {800, 70}, 48)
            .display_font = true;
        // Shows the level number that was asked for, even when level_row has fallen back to the
        // last row. With ten rows, level 12 reads 12 here but has the arena and time of row 10.
        hud_text(e, start_panel, "Number", std::to_string(GameManager::level_no), {0.5f, 0.5f},
                 {0, 100}, {200, 60}, 54);
        // The briefing: where the level is fought, then its waves, soldiers and time.
        hud_text(e, start_panel, "Arena", arena_caption(this_level.arena), {0.5f, 0.5f}, {0, 38},
                 {700, 44}, 32)
            .colour = colour_from_bytes(214, 168, 58);
        TextLabel& brief_facts =
            hud_text(e, start_panel, "Brief", "", {0.5f, 0.5f}, {0, -14}, {800, 40}, 28);
        // The briefing gets pointers and not finished words, because the wave tables and the
        // level's time are filled in only at the end of this builder. Its text can be made only
        // after that.
        auto& brief = start_panel.add<LevelBrief>();
        brief.facts = &brief_facts;
        brief.waves = &waves;
        brief.gui = &gui;
        hud_button(e, start_panel, "StartButton", "START", {0.5f, 0.5f}, {0, -110}, {320, 110},
                   &starter, "start_the_game");
        SceneObject& fade = ui::fill(e, hud, "Fade");
        ui::image(fade, {0, 0, 0, 0.3f}).pointer_target = false;
        fade.set_active(false);

        // The pause panel (its lower row stands clear of the banner strip at the bottom edge).
        SceneObject& pause_panel = overlay(e, hud, "pause_panel", "PAUSED");
        hud_button(e, pause_panel, "ResumeButton", "RESUME", {0.5f, 0.5f}, {0, 80}, {320, 90}, &gui,
                   "resume_pressed");
        hud_button(e, pause_panel, "RestartButton", "RESTART", {0.5f, 0.5f}, {0, -30}, {320, 90},
                   &gui, "restart_btn_pressed");
        hud_button(e, pause_panel, "HomeButton", "HOME", {0.5f, 0.5f}, {0, -140}, {320, 90}, &gui,
                   "home_btn_pressed");
        // No target is given here: build_controls_panel receives this button together with the
        // pause panel and sees to what SETTINGS opens.
        SceneObject& pause_settings = hud_button(e, pause_panel, "SettingsButton", "SETTINGS",
                                                 {0.5f, 0.5f}, {300, -30}, {220, 80});
        hud_button(e, pause_panel, "RateUsButton", "RATE US", {0.5f, 0}, {-330, 110}, {260, 70},
                   &gui, "rate_us_pressed");
        hud_button(e, pause_panel, "MoreGamesButton", "MORE GAMES", {0.5f, 0}, {0, 110}, {260, 70},
                   &gui, "open_more_games");
        hud_button(e, pause_panel, "RemoveAdsButton", "REMOVE ADS", {0.5f, 0}, {330, 110},
                   {260, 70}, &gui, "remove_ads");

        build_controls_panel(e, hud, pause_settings, pause_panel);
        auto& view = rig.root->add<ViewSettings>();
        view.zoom = rig.zoom;
        view.walker = rig.walker;
        // Taken now, while the zoom still holds the rig's own figure, so that the player's view
        // setting has a fixed base to work from. A rig without a zoom gets 60.
        view.level_field_of_view = rig.zoom ? rig.zoom->normalFieldOfView : 60.0f;

        // The end panels.
        SceneObject& success = overlay(e, hud, "level_success_panel", "MISSION COMPLETE");
        hud_text(e, success, "KillsCaption", "KILLS", {0.5f, 0.5f}, {-120, 110}, {200, 50}, 32);
        TextLabel& end_kills =
            hud_text(e, success, "Kills", "0", {0.5f, 0.5f}, {100, 110}, {200, 50}, 36);
        hud_text(e, success, "CoinsCaption", "COINS", {0.5f, 0.5f}, {-120, 50}, {200, 50}, 32);
        TextLabel& end_coins =
            hud_text(e, success, "Coins", "0", {0.5f, 0.5f}, {100, 50}, {200, 50}, 36);
        hud_button(e, success, "NextButton", "NEXT", {0.5f, 0.5f}, {0, -30}, {320, 90}, &gui,
                   "next_button_pressed");
        hud_button(e, success, "RestartButton", "RESTART", {0.5f, 0.5f}, {-140, -130}, {260, 80},
                   &gui, "restart_btn_pressed");
        hud_button(e, success, "HomeButton", "HOME", {0.5f, 0.5f}, {140, -130}, {260, 80}, &gui,
                   "home_btn_pressed");
        SceneObject& simple_share = hud_button(e, success, "ShareButton", "SHARE", {1, 0},
                                               {-120, 60}, {180, 70}, &gui, "simple_share");
        // The share offer stands as a card of its own at the right, clear of NEXT and its row,
        // until it is used, closed, or the rate decision puts it away; while it is up the corner's
        // plain share button steps aside, so one SHARE shows at a time.
        SceneObject& share_panel =
            ui::rect(e, success, "share_us_panel", {1, 0.5f}, {-170, -60}, {300, 220});
        ui::image(share_panel, colour_from_bytes(30, 60, 90, 230));
        hud_text(e, share_panel, "Offer", "Share the game: +100 coins", {0.5f, 1}, {0, -42},
                 {280, 70}, 26);
        hud_button(e, share_panel, "ShareButton", "SHARE", {0.5f, 0}, {0, 100}, {240, 56}, &gui,
                   "share_game");
        hud_button(e, share_panel, "CloseButton", "NO THANKS", {0.5f, 0}, {0, 35}, {240, 50}, &gui,
                   "share_close_btn");
        auto& one_share = share_panel.add<ObjectsEnablingOrDisabling>();
        one_share.DisableWithThis = &simple_share;
        // Makes the link work both ways: the plain SHARE is put away with the card's arrival and
        // comes back when the card goes.
        one_share.NeedOnDisable = true;

        SceneObject& fail = overlay(e, hud, "level_fail_panel", "MISSION FAILED");
        hud_button(e, fail, "RestartButton", "RESTART", {0.5f, 0.5f}, {0, 40}, {320, 90}, &gui,
                   "restart_btn_pressed");
        hud_button(e, fail, "HomeButton", "HOME", {0.5f, 0.5f}, {0, -70}, {320, 90}, &gui,
                   "home_btn_pressed");
        hud_button(e, fail, "BuyButton", "STORE", {0.5f, 0.5f}, {0, -180}, {320, 90}, &gui,
                   "buy_button_pressed");
        value_label(e, fail, "Coins", "COINS", show_values::value_type::coins, {0, 1}, {160, -60});
        hud_button(e, fail, "AddCoinsButton", "+", {0, 1}, {300, -60}, {50, 50}, &gui,
                   "coins_add_pressed");

        // Overlays of the end panels, drawn over them.
        SceneObject& share_added = overlay(e, hud, "share_added_coins", "+100 COINS");
        hud_button(e, share_added, "OkButton", "OK", {0.5f, 0.5f}, {0, -60}, {260, 90}, &gui,
                   "ok_pressed_share_added_coins");
        SceneObject& doubled = overlay(e, hud, "doubled_panel", "COINS DOUBLED");
        TextLabel& doubled_amount =
            hud_text(e, doubled, "Amount", "0", {0.5f, 0.5f}, {0, 80}, {300, 60}, 44);
        hud_button(e, doubled, "OkButton", "OK", {0.5f, 0.5f}, {0, -60}, {260, 90}, &gui,
                   "ok_pressed_doubled");
        SceneObject& want_to_rate = overlay(e, hud, "want_to_rate", "ENJOYING THE GAME?");
        hud_text(e, want_to_rate, "Question", "Would you rate it for us?", {0.5f, 0.5f}, {0, 100},
                 {700, 50}, 32);
        // YES and NO call the same method and differ only in the argument, 1 here and 0 on the
        // other button.
        hud_button(e, want_to_rate, "YesButton", "YES", {0.5f, 0.5f}, {-170, -40}, {260, 90}, &gui,
                   "yes_or_no", 1);
        hud_button(e, want_to_rate, "NoButton", "NO", {0.5f, 0.5f}, {170, -40}, {260, 90}, &gui,
                   "yes_or_no", 0);
        SceneObject& rate_panel = overlay(e, hud, "rate_us_panel", "RATE US");
        hud_text(e, rate_panel, "Ask", "Five stars keep the missions coming", {0.5f, 0.5f},
                 {0, 100}, {800, 50}, 30);
        SceneObject& rate_button = hud_button(e, rate_panel, "RateButton", "RATE", {0.5f, 0.5f},
                                              {-170, -40}, {260, 90}, &gui, "rate_us_pressed");
        // The pause panel's RATE US uses the same operation with no panel to close, so closing
        // this one is a second listener here. It captures a handle and tests it first, so a click
        // that comes after the panel is gone does nothing.
        rate_button.get<Button>()->on_click.add(gui, [panel = ObjectHandle(&rate_panel)] {
            if (panel) panel->set_active(false);
        });
        // The panel itself travels as the argument, so the operation is told what to act on and
        // needs no field for this button.
        hud_button(e, rate_panel, "CloseButton", "LATER", {0.5f, 0.5f}, {170, -40}, {260, 90}, &gui,
                   "GiftOkPressed", &rate_panel);
        SceneObject& reward = overlay(e, hud, "reward_panel", "REWARD");
        hud_button(e, reward, "OkButton", "OK", {0.5f, 0.5f}, {0, -60}, {260, 90}, &gui,
                   "close_reward_panel");
        SceneObject& not_enough = overlay(e, hud, "not_enough_panel", "NOT ENOUGH COINS");
        hud_text(e, not_enough, "Hint", "Get more in the store", {0.5f, 0.5f}, {0, 100}, {700, 50},
                 32);
        // Shares its operation with the reward panel's OK button, so a change to
        // close_reward_panel is felt on both panels.
        hud_button(e, not_enough, "OkButton", "TO THE STORE", {0.5f, 0.5f}, {0, -60}, {320, 90},
                   &gui, "close_reward_panel");

        const LevelShops shops = build_level_shops(e, shop, hud, gui, success);
        build_classic_stores(e, shop, referee, play, success, fail);
        SceneObject& store = *shops.store;

        // Made after the panels above so that it is drawn over them, and before
        // finish_level_shops, which needs it.
        SceneObject& loading = build_loading_screen(e, hud);
        // Gets only the root of the controls, so whatever should have a look for each device must
        // already hang under `play` by now.
        add_device_looks(play);
        finish_level_shops(shops, loading);
        build_level_ads(e, {&start_panel, &pause_panel, &success, &fail, &store});

        // The kit's references to the game.
        rig.player->HealthBar = &health_bar;
        rig.player->crosshairUiObj = &crosshair;
        rig.player->GameManagerScript = &gm;
        aim._CrossHairImage = &crosshair_image;

        // From here the components are joined. Several point at each other, such as the referee
        // and the waves, or the waves and the starter, so neither could be given the other while
        // it was being made.
        gm.WaveSystem = &waves;
        feed.gui = &gui;
        feed.player = rig.player;
        auto& armour = armour_number.object().add<ArmourReadout>();
        armour.player = rig.player;
        armour.value = &armour_number;

        gui.AutoSHootScript = &aim;
        gui.AutoShootImage = &autoshoot_image;
        gui.health_image = &health_bar;
        gui.health_value_count = &health_number;
        // Comes from the row that level_row chose, so a level past the end of the table is played
        // against the last row's time.
        gui.time_remain = this_level.time;
        gui.time_remain_text = &time_text;
        gui.enemies_killed_count = &kills_text;
        gui.game_end_enimies_killed_count = &end_kills;
        gui.air_strike_count = &strike_count;
        gui.medi_kit_count = &medic_count;
        gui.WaveSystem = &waves;
        gui.StarterScript = &starter;
        gui.GamePlayCanvas = &play;
        gui.GamePLayUiCanvas = &readouts;
        gui.Weapons = rig.weapons;
        gui.ingame_penel = &ingame;
        gui.pause_panel = &pause_panel;
        gui.store_panel = &store;
        gui.level_success_panel = &success;
        gui.level_fail_panel = &fail;
        gui.loading_obj = &loading;
        gui.game_end_total_coins = &end_coins;
        gui.want_to_rate = &want_to_rate;
        gui.rate_us_panel = &rate_panel;
        build_level_promotion(e, gui, success, fail, rate_panel);
        gui.share_us_panel = &share_panel;
        gui.share_added_coins = &share_added;
        gui.doubled_panel = &doubled;
        gui.double_coins_text = &doubled_amount;
        gui.reward_panel = &reward;
        gui.not_enough_panel = &not_enough;
        gui.GoodJobClip = GameClips::load_numbered("good_job");
        gui.vocalAudioSource = &vocal;

        // The four lists run side by side and are indexed by the level number itself, unlike
        // level_row, which subtracts one. The filler entry puts the first row at index 1.
        waves.MyLevels.assign(1, LEVELS{}); // entry 0: levels count from 1
        waves.MinDistEnemiesFromPlayer.assign(1, 0.0f);
        waves.MaxDistEnemiesFromPlayer.assign(1, 0.0f);
        waves.EnemiesInThisLevel.assign(1, 0);
        // Each pass adds exactly one entry to each of the four lists. Skipping one of them for a
        // row would shift it, and later levels would then get a neighbour's figures.
        for (const LevelRow& row : data->levels) {
            LEVELS level;
            // One entry for each wave, in table order: a row with waves of 3 and 5 gives two
            // entries, holding 3 and 5.
            for (int n : row.waves)
                level.NumOfWaves.push_back({n});
            waves.MyLevels.push_back(std::move(level));
            waves.MinDistEnemiesFromPlayer.push_back(row.min_distance);
            waves.MaxDistEnemiesFromPlayer.push_back(row.max_distance);
            waves.EnemiesInThisLevel.push_back(row.single_wave);
        }
        // One soldier template serves whichever level is played. It must be in the list before
        // add_level_sound, which wraps the templates so that the copies have their sounds.
        waves.EnemyToSpawn.push_back(make_soldier_template(data->soldier));
        // The enemy's tutorial place. The starter has a field of the same name below, but that one
        // holds the player's place, so the two must not be swapped.
        waves.FirstLevelPos = &tutorial_enemy;
        waves.StarterScript = &starter;
        waves.GameManagerScript = &gm;
        waves.Player = rig.root;

        starter.SpawningPoints = markers;
        starter.FirstLevelPos = &tutorial_player;
        starter.Player = rig.root;
        starter.FpsPlayer = rig.fps;
        starter.WaveSystem = &waves;
        starter.ingameguiScript = &gui;
        // Keeps the rig's order, so the first entry is the weapon that a carried shop loadout was
        // applied to.
        for (WeaponBehavior* w : rig.weapon_behaviours)
            starter.WeaponsAvailable.emplace_back(w);
        starter.start_panel = &start_panel;
        starter.Fade = &fade;
        starter.vocalAudioSource = &vocal;
        starter.FireButton = &fire;
        starter.JoyStick = &joystick;
        starter.WeaponSwitchButton = &weapon_switch;
        starter.PauseButton = &pause;
        starter.PauseHint = &pause_hint;
        starter.ZoomButton = &zoom;
        starter.JumpButton = &jump;
        starter.CrouchButton = &crouch;
        starter.autoshoot = &autoshoot;
        starter.TutorialMian = &tutorial;
        starter.TutFirstLevel = &tut1;
        starter.TutSecondLevel = &tut2;
        starter.JoyStickPanel = &move_hint;
        starter.FirePanel = &fire_hint;
        // This call and the next are handed nothing but the engine, so they have to find what they
        // work on among the objects already made; hence their place after the building.
        add_level_motion(e);
        add_level_props(e);
        // Follows the wiring because it wraps the soldier templates and the jet set above. A
        // template added after this line would spawn copies without these sounds.
        add_level_sound(e, rig, voice, starter, waves, gui, consumables, arena_kind.sound);
        // Run this once for each rig, since it multiplies the walker's figures in place. A MOVE
        // SPEED slider at 0.75 gives 1.5 times the table's speed, and a second call would make it
        // 2.25 times. A slider at 0 is raised to the lowest multiplier, and a rig without a walker
        // is left alone.
        apply_player_settings(rig);
    });
}

} // namespace th
