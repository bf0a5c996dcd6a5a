// The gameplay scene "1": a walled yard with cover, spawn markers on two rings round the middle,
// the player rig, the referee with the HUD, the wave system fed from data/levels.toml, the level
// starter, and the HUD canvas with the controls the tutorials hide and show.
#include "scenes/gameplay_scene.h"

#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/player_rig.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/soldier_template.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/level_data.h"
#include "scenes/ui_builder.h"

#include <cmath>

namespace th {

namespace {

constexpr float yard_half = 45.0f;

SceneObject& block(Engine& e, SceneObject& parent, std::string name, glm::vec3 centre, glm::vec3 size) {
    SceneObject& o = e.create_object(std::move(name), &parent);
    o.transform().set_local_position(centre);
    o.add<BoxCollider>().size = size;
    return o;
}

void build_world(Engine& e) {
    SceneObject& world = e.create_object("World");
    block(e, world, "Ground", {0, -0.5f, 0}, {2 * yard_half + 10, 1, 2 * yard_half + 10});
    const float wall = yard_half + 1;
    block(e, world, "WallNorth", {0, 2, wall}, {2 * wall, 4, 1});
    block(e, world, "WallSouth", {0, 2, -wall}, {2 * wall, 4, 1});
    block(e, world, "WallEast", {wall, 2, 0}, {1, 4, 2 * wall});
    block(e, world, "WallWest", {-wall, 2, 0}, {1, 4, 2 * wall});
    // Cover between the rings: low crates to crouch behind and taller walls that break sight.
    const struct {
        glm::vec3 at, size;
    } cover[] = {{{8, 0.6f, 20}, {3, 1.2f, 1}},   {{-12, 1.2f, 18}, {1, 2.4f, 5}}, {{20, 0.6f, -6}, {1.2f, 1.2f, 3}},
                 {{-20, 1.2f, -10}, {5, 2.4f, 1}}, {{2, 0.6f, -22}, {3, 1.2f, 1.2f}}, {{26, 1.2f, 24}, {1, 2.4f, 6}},
                 {{-28, 0.6f, 26}, {2, 1.2f, 2}},  {{30, 1.2f, -28}, {6, 2.4f, 1}},   {{-30, 0.6f, -30}, {2, 1.2f, 2}}};
    int n = 0;
    for (const auto& c : cover) block(e, world, "Cover" + std::to_string(++n), c.at, c.size);
}

/// Markers on two rings round the middle: 8 near, 12 far.
std::vector<ObjectHandle> build_markers(Engine& e) {
    SceneObject& holder = e.create_object("SpawnPoints");
    std::vector<ObjectHandle> out;
    auto ring = [&](int count, float radius, float phase) {
        for (int i = 0; i < count; ++i) {
            const float a = phase + 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            SceneObject& m = e.create_object("SpawnPoint" + std::to_string(out.size() + 1), &holder);
            m.transform().set_local_position({radius * std::sin(a), 0, radius * std::cos(a)});
            // Facing the middle of the yard.
            m.transform().set_local_rotation(Transform::look_rotation(-m.transform().local_position()));
            out.emplace_back(&m);
        }
    };
    ring(8, 14.0f, 0.2f);
    ring(12, 34.0f, 0.0f);
    return out;
}

SceneObject& hud_button(Engine& e, SceneObject& parent, std::string name, std::string caption, glm::vec2 anchor,
                        glm::vec2 offset, glm::vec2 size, Behaviour* target = nullptr, std::string op = {}) {
    return ui::button(e, parent, std::move(name), std::move(caption), anchor, offset, size, target, std::move(op)).object();
}

} // namespace

void register_gameplay_scene(Engine& engine) {
    engine.register_scene("1", [](Engine& e) {
        std::string error;
        const std::optional<LevelData> data = load_level_data(level_data_file(), error);
        if (!data) {
            log_error("{}; the level cannot start", error);
            return;
        }

        build_world(e);
        const std::vector<ObjectHandle> markers = build_markers(e);
        SceneObject& tutorial_player = e.create_object("TutorialPlayerPos");
        tutorial_player.transform().set_position({0, 0, -20});
        SceneObject& tutorial_enemy = e.create_object("TutorialEnemyPos");
        tutorial_enemy.transform().set_position({0, 0, 4});
        tutorial_enemy.transform().set_rotation(Transform::look_rotation({0, 0, -1}));

        const PlayerRig rig = build_player_rig(e, data->player);

        SceneObject& referee = e.create_object("GameManager");
        referee.set_tag("ingamegui");
        GameManager& gm = referee.add<GameManager>();
        InGameGUI& gui = referee.add<InGameGUI>();

        SceneObject& voice = e.create_object("InteractiveSound");
        voice.set_tag("interactive_sound");
        AudioSource& vocal = voice.add<AudioSource>();

        SceneObject& ws = e.create_object("WaveSystem");
        ws.set_tag("wavesystem");
        EnemyWaveSystem& waves = ws.add<EnemyWaveSystem>();
        SceneObject& starter_object = e.create_object("GameStarter");
        game_starter& starter = starter_object.add<game_starter>();

        // The HUD.
        SceneObject& hud = ui::canvas(e, "HudCanvas");
        hud.set_tag("HudCanvas");
        SceneObject& play = ui::fill(e, hud, "GamePlayCanvas");
        SceneObject& health_back = ui::rect(e, play, "HealthBack", {0, 1}, {170, -40}, {300, 22});
        ui::image(health_back, {0, 0, 0, 0.5f});
        SceneObject& health = ui::fill(e, health_back, "HealthBar");
        Image& health_bar = ui::image(health, colour_from_bytes(200, 40, 40));
        health_bar.fill_method = FillMethod::horizontal;
        SceneObject& crosshair = ui::rect(e, play, "Crosshair", {0.5f, 0.5f}, {0, 0}, {24, 24});
        ui::image(crosshair, {1, 1, 1, 0.9f}).raycast_target = false;
        SceneObject& look = ui::rect(e, play, "LookArea", {0.7f, 0.5f}, {0, 0}, {760, 720});
        ui::image(look, {0, 0, 0, 0}).raycast_target = true;
        SceneObject& joystick = ui::rect(e, play, "JoyStick", {0, 0}, {170, 170}, {220, 220});
        ui::image(joystick, {1, 1, 1, 0.25f});
        SceneObject& fire = hud_button(e, play, "FireButton", "FIRE", {1, 0}, {-150, 170}, {170, 170});
        SceneObject& weapon_switch = hud_button(e, play, "WeaponSwitchButton", "SWAP", {1, 0}, {-330, 90}, {120, 80},
                                                rig.player_weapons, "SelectNextWeapon");
        weapon_switch.get<Button>()->on_click.add(Binding::to(starter, "WeaponSitched"));
        SceneObject& pause = hud_button(e, play, "PauseButton", "II", {1, 1}, {-60, -50}, {80, 70});
        SceneObject& zoom = hud_button(e, play, "ZoomButton", "ZOOM", {1, 0}, {-330, 190}, {120, 80});
        SceneObject& jump = hud_button(e, play, "JumpButton", "JUMP", {1, 0}, {-150, 330}, {120, 80}, rig.walker, "Jump");
        SceneObject& crouch = hud_button(e, play, "CrouchButton", "CROUCH", {1, 0}, {-330, 290}, {120, 80}, rig.walker,
                                         "Crouch");
        SceneObject& autoshoot = hud_button(e, play, "autoshoot", "AUTO", {1, 1}, {-170, -50}, {110, 70});
        attach_touch_controls(rig, &joystick, &fire, &look);

        SceneObject& tutorial = ui::rect(e, play, "TutorialMian", {0.5f, 1}, {0, -120}, {700, 130});
        ui::image(tutorial, {0, 0, 0, 0.6f});
        SceneObject& tut1 = ui::fill(e, tutorial, "TutFirstLevel");
        ui::label(tut1, "Find the enemy and take him down", 30);
        SceneObject& tut2 = ui::fill(e, tutorial, "TutSecondLevel");
        ui::label(tut2, "Switch your weapon", 30);
        SceneObject& move_hint = ui::rect(e, play, "JoyStickPanel", {0, 0}, {170, 330}, {300, 60});
        ui::label(move_hint, "Move with the stick", 26);
        SceneObject& fire_hint = ui::rect(e, play, "FirePanel", {1, 0}, {-150, 300}, {300, 60});
        ui::label(fire_hint, "Press to fire", 26);
        for (SceneObject* o : {&tutorial, &tut1, &tut2, &move_hint, &fire_hint}) o->set_active(false);

        SceneObject& start_panel = ui::fill(e, hud, "start_panel");
        ui::image(start_panel, {0, 0, 0, 0.55f});
        SceneObject& title = ui::rect(e, start_panel, "Title", {0.5f, 0.5f}, {0, 120}, {800, 80});
        ui::label(title, "Mission " + std::to_string(GameManager::level_no), 54);
        hud_button(e, start_panel, "StartButton", "START", {0.5f, 0.5f}, {0, -40}, {320, 110}, &starter, "start_the_game");
        SceneObject& fade = ui::fill(e, hud, "Fade");
        ui::image(fade, {0, 0, 0, 0.3f}).raycast_target = false;
        fade.set_active(false);

        // The kit's references to the game.
        rig.player->HealthBar = &health_bar;
        rig.player->crosshairUiObj = &crosshair;
        rig.player->GameManagerScript = &gm;

        gm.WaveSystem = &waves;
        gui.GamePlayCanvas = &play;

        waves.MyLevels.assign(1, LEVELS{}); // entry 0: levels count from 1
        waves.MinDistEnemiesFromPlayer.assign(1, 0.0f);
        waves.MaxDistEnemiesFromPlayer.assign(1, 0.0f);
        waves.EnemiesInThisLevel.assign(1, 0);
        for (const LevelRow& row : data->levels) {
            LEVELS level;
            for (int n : row.waves) level.NumOfWaves.push_back({n});
            waves.MyLevels.push_back(std::move(level));
            waves.MinDistEnemiesFromPlayer.push_back(row.min_distance);
            waves.MaxDistEnemiesFromPlayer.push_back(row.max_distance);
            waves.EnemiesInThisLevel.push_back(row.single_wave);
        }
        waves.EnemyToSpawn.push_back(make_soldier_template(data->soldier));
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
        for (WeaponBehavior* w : rig.weapon_behaviours) starter.WeaponsAvailable.emplace_back(w);
        starter.start_panel = &start_panel;
        starter.Fade = &fade;
        starter.vocalAudioSource = &vocal;
        for (const char* clip : {"start_lets_go", "start_move_out", "start_clear_the_area"})
            starter.StartingSounds.push_back(AudioClip::silence(clip, 1.5f));
        starter.FireButton = &fire;
        starter.JoyStick = &joystick;
        starter.WeaponSwitchButton = &weapon_switch;
        starter.PauseButton = &pause;
        starter.ZoomButton = &zoom;
        starter.JumpButton = &jump;
        starter.CrouchButton = &crouch;
        starter.autoshoot = &autoshoot;
        starter.TutorialMian = &tutorial;
        starter.TutFirstLevel = &tut1;
        starter.TutSecondLevel = &tut2;
        starter.JoyStickPanel = &move_hint;
        starter.FirePanel = &fire_hint;
    });
}

} // namespace th
