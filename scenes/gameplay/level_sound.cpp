#include "scenes/gameplay/level_sound.h"

#include "audio/air_strike_sounds.h"
#include "audio/arena_ambience.h"
#include "audio/battle_sounds.h"
#include "audio/footsteps.h"
#include "audio/game_clips.h"
#include "audio/game_manager1.h"
#include "audio/interactive_sound_player.h"
#include "audio/level_voice_cues.h"
#include "audio/music_sound_on_off.h"
#include "audio/weapon_foley.h"
#include "level/air_strike_jet.h"
#include "level/enemy_death_system.h"
#include "level/enemy_wave_system.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"
#include "level/store_item_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/kit/ai.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/weapon_behavior.h"
#include "scenes/gameplay/level_shops.h"

#include <limits>

namespace th {

namespace {

/// The sources of `o` follow the effects switch and volume.
void effects(SceneObject& o) {
    if (!o.get<music_sound_on_off>()) o.add<music_sound_on_off>().isMusic = false;
}

/// Every object with an audio source at or below `o` that follows no setting yet follows the
/// effects: whatever part of the level gave it a sound.
void effects_below(SceneObject& o) {
    if (o.get<AudioSource>()) effects(o);
    for (const auto& child : o.children())
        effects_below(*child);
}

void give_voice_lines(interactive_sound_player& v) {
    v.mans_left = GameClips::load_numbered("mans_left", 0);
    v.dont_waste_bullet = GameClips::load_numbered("dont_waste_bullet");
    v.golden_bullet = GameClips::load_numbered("golden_bullet");
    v.head_shot = GameClips::load("head_shot");
    v.kill_them_all = GameClips::load_numbered("kill_them_all");
    v.looser = GameClips::load("looser");
    v.mission_accom = GameClips::load_numbered("mission_accom");
    v.open_fire = GameClips::load("open_fire");
    v.random_military_sound = GameClips::load("random_military_sound");
    v.request_air_support = GameClips::load("request_air_support");
    v.shoot_for_head = GameClips::load("shoot_for_head");
    v.try_again = GameClips::load("try_again");
    v.try_some_time = GameClips::load("try_some_time");
    v.under_heavy_fire = GameClips::load("under_heavy_fire");
    v.you_are_notgood = GameClips::load("you_are_notgood");
    v.you_not_forjob = GameClips::load("you_not_forjob");
    v.you_are_spotted = GameClips::load_numbered("you_are_spotted");
    v.generic_mission_fail = GameClips::load_numbered("generic_mission_fail");
    v.spotted_sound = GameClips::load("spotted_sound");
    v.wave_sounds = GameClips::load_numbered("wave_sounds");
    v.fire_sound = GameClips::load("fire_sound");
    v.barrel_blast = GameClips::load("barrel_blast");
    v.fail_music = GameClips::load("fail_music");
    v.success_music = GameClips::load("success_music");
    v.enemy_die_sound = GameClips::load_numbered("enemy_die");
    v.heli_destroy_sound = GameClips::load("heli_destroy_sound");
}

/// Footsteps on each ground of the arenas.
std::map<std::string, std::vector<ClipRef>, std::less<>> step_lists() {
    return {{"dirt", GameClips::load_numbered("step_dirt")},
            {"concrete", GameClips::load_numbered("step_concrete")}};
}

/// A child of `owner` that walks with it: its steps on a source of its own.
void give_footsteps(Engine& e, SceneObject& owner, bool spatial, float volume_scale) {
    SceneObject& feet = e.create_object("Steps", &owner);
    AudioSource& source = feet.add<AudioSource>();
    source.spatial = spatial;
    source.minDistance = 2.0f;
    source.maxDistance = 40.0f;
    Footsteps& steps = feet.add<Footsteps>();
    steps.clips = step_lists();
    steps.volumeScale = volume_scale;
}

/// The level's placed sounds: a handful of spatial voices and the bullets' impacts by surface.
BattleSounds& add_battle_sounds(Engine& e) {
    SceneObject& holder = e.create_object("BattleSounds");
    BattleSounds& battle = holder.add<BattleSounds>();
    for (int i = 1; i <= 16; ++i) {
        SceneObject& voice = e.create_object("WorldVoice" + std::to_string(i), &holder);
        AudioSource& source = voice.add<AudioSource>();
        source.spatial = true;
        source.minDistance = 3.0f;
        source.maxDistance = 120.0f;
        battle.Voices.emplace_back(&source);
    }
    for (const char* surface : {"dirt", "concrete", "wood", "metal", "flesh"})
        battle.impacts[surface] = GameClips::load_numbered(std::string("impact_") + surface);
    return battle;
}

/// The arena's air and its room.
void add_arena_ambience(Engine& e, const ArenaSound& sound) {
    SceneObject& air = e.create_object("ArenaAmbience");
    AudioSource& source = air.add<AudioSource>();
    if (!sound.ambience.empty()) source.clip = GameClips::load(sound.ambience);
    source.loop = true;
    air.add<ArenaAmbience>().room = sound.room;
}

/// A weapon's own shot ("<name>_shot"), the rifle's for a weapon without one.
ClipRef shot_of(const std::string& weapon) {
    const std::string own = weapon + "_shot";
    return GameClips::load(GameClips::exists(own) ? own : "rifle_shot");
}

} // namespace

void add_level_sound(Engine& e, const PlayerRig& rig, SceneObject& voice, game_starter& starter,
                     EnemyWaveSystem& waves, InGameGUI& gui, store_item_controller& items,
                     const ArenaSound& arena) {
    // The camera's HUD sounds, and the flags the voice obeys, follow the settings as in the menus.
    SceneObject& camera = *rig.camera;
    effects(camera);
    if (!camera.get<GameManager1>()) camera.add<GameManager1>();
    // The setting comes first on the object, so the loop starts at the saved volume.
    SceneObject& music = e.create_object("LevelMusic", &camera);
    music.add<music_sound_on_off>().isMusic = true;
    AudioSource& loop = music.add<AudioSource>();
    loop.clip = GameClips::load("level_music");
    loop.loop = true;
    loop.play_on_awake = true;

    interactive_sound_player& lines = voice.add<interactive_sound_player>();
    give_voice_lines(lines);
    effects(voice);
    LevelVoiceCues& cues = voice.add<LevelVoiceCues>();
    cues.Gui = &gui;
    cues.WaveSystem = &waves;
    cues.Player = rig.player;
    cues.enemiesLeftLines = static_cast<int>(lines.mans_left.size());
    for (WeaponBehavior* w : rig.weapon_behaviours)
        cues.Weapons.emplace_back(w);

    starter.StartingSounds = GameClips::load_numbered("start_voice");

    // The player: hurt on his own source; healed by a medic kit and killed, the HUD's sounds.
    effects(*rig.root);
    rig.player->hurtSound = GameClips::load("player_hurt");
    const ObjectHandle hud_sounds(&camera);
    // The hit points of the start come from the saved armour when the player is created: the
    // first change is measured from itself (a medic kit needs a hit first).
    rig.player->onHealthChanged.add(
        [hud_sounds, last = std::numeric_limits<float>::max()](float hit_points) mutable {
            const bool healed = hit_points > last;
            last = hit_points;
            if (SceneObject* c = hud_sounds.get(); c && healed)
                c->engine().send_message(*c, "play_medic_sound");
        });
    rig.player->onDeath.add([hud_sounds] {
        if (SceneObject* c = hud_sounds.get())
            c->engine().send_message(*c, "play_player_killed_sound");
    });
    BattleSounds& battle = add_battle_sounds(e);
    const Handle<BattleSounds> battle_handle(&battle);
    const auto impacts = [battle_handle](const RaycastHit& hit) {
        if (BattleSounds* b = battle_handle.get()) b->impact(hit);
    };
    add_arena_ambience(e, arena);
    // The player's steps, reloads and casings are his own: flat, as his shots are.
    give_footsteps(e, *rig.root, false, 0.8f);
    const std::vector<ClipRef> casings = GameClips::load_numbered("casing");
    for (size_t i = 0; i < rig.weapon_behaviours.size(); ++i) {
        WeaponBehavior& w = *rig.weapon_behaviours[i];
        SceneObject& weapon = *rig.weapon_objects[i];
        w.fireSound = shot_of(weapon_kind(weapon.name()));
        w.reloadSound = GameClips::load("mag_out");
        w.emptySound = GameClips::load("empty_click");
        w.hitSound = GameClips::load("hit_marker");
        w.onImpact.add(impacts);
        if (AudioSource* own = weapon.get<AudioSource>()) own->in_room = true;
        WeaponFoley& foley = weapon.add<WeaponFoley>();
        foley.Weapon = &w;
        foley.magIn = GameClips::load("mag_in");
        foley.bolt = GameClips::load("bolt_rack");
        foley.casings = casings;
        effects(weapon);
    }

    // The rest of the level's sources (the voice, the weapons, the panels' sounds) follow the
    // effects as well; the music loop keeps its own.
    // Objects kept across scene loads belong to no level.
    for (SceneObject* root : e.roots())
        if (!root->kept()) effects_below(*root);

    // Every soldier copied into the level carries a death cry on a child of his own, drawn from the
    // shipped clips, and shoots with his gun's sound, faint from afar.
    // He walks with steps of his own and his bullets strike where they land, all heard from
    // where they are.
    const std::vector<ClipRef> cries = GameClips::load_numbered("enemy_die");
    const ClipRef enemy_shot = GameClips::load("enemy_shot");
    for (SceneTemplate& t : waves.EnemyToSpawn) {
        if (!t) continue;
        t.build = [build = t.build, cries, enemy_shot, impacts](Engine& engine) -> SceneObject& {
            SceneObject& soldier = build(engine);
            SceneObject& death_voice = engine.create_object("DeathVoice", &soldier);
            death_voice.transform().set_local_position({0.0f, 1.6f, 0.0f});
            AudioSource& cry = death_voice.add<AudioSource>();
            cry.spatial = true;
            cry.minDistance = 4.0f;
            cry.maxDistance = 90.0f;
            death_voice.add<EnemyDeathSystem>().DieClips = cries;
            if (AI* ai = soldier.get<AI>()) {
                ai->fireSound = enemy_shot;
                ai->onImpact.add(impacts);
            }
            give_footsteps(engine, soldier, true, 1.0f);
            effects_below(soldier);
            return soldier;
        };
    }

    // The air strike's jet roars over as it passes; its strikes are announced and burst.
    if (items.jet) {
        items.jet.build = [build = items.jet.build, roar = GameClips::load("jet_pass"),
                           rumble = GameClips::load("strike_rumble"),
                           whistle = GameClips::load("bomb_whistle"),
                           burst = GameClips::load("bomb_burst")](Engine& engine) -> SceneObject& {
            SceneObject& jet = build(engine);
            SceneObject& engine_sound = engine.create_object("JetEngine", &jet);
            AudioSource& loop = engine_sound.add<AudioSource>();
            loop.clip = roar;
            loop.loop = true;
            loop.play_on_awake = true;
            loop.spatial = true;
            loop.minDistance = 15.0f;
            loop.maxDistance = 250.0f;
            AirStrikeSounds& strike = jet.add<AirStrikeSounds>();
            strike.rumble = rumble;
            strike.whistle = whistle;
            strike.burst = burst;
            effects_below(jet);
            return jet;
        };
    }
}

} // namespace th
