// The sound of a level as shipped: the voice player's lists, the start voices, what a won, a lost
// and a timed-out level are heard saying, the weapons and soldiers, and the music and effects
// settings on every source of the level. Everything is checked on the recording sound device.
#include "app/combat_pilot.h"
#include "audio/footsteps.h"
#include "audio/game_clips.h"
#include "audio/game_manager1.h"
#include "audio/interactive_sound_player.h"
#include "audio/music_sound_on_off.h"
#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"
#include "menus/saved_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "scenes/gameplay_scene.h"
#include "scenes/level_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace th {
namespace {

// Runs whole levels on a headless backend and reads from a recording sound device what was played,
// from which source and how loud. The fixture installs an in-memory preference store and the
// device, then open_level loads the scene and finds the HUD and the player, and start_level also
// presses the start button. Tests save their settings before opening a level, step the frames
// themselves, counting 60 to a second, and then search the records by the start of the clip name.
// Records pile up over a test, so those that play several levels clear the device between them.
class LevelSoundTest : public ::testing::Test {
  protected:
    LevelSoundTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        AudioDevice::install(&device);
        // A fixed seed makes the random picks repeat from run to run.
        Random::seed(2024);
        Time::set_scale(1.0f);
        // These flags and the kill count are statics and outlive the engine of one test, so a
        // value left by an earlier test in the same process would carry over into this one.
        GameManager1::isSoundMute = false;
        GameManager1::isMusicMute = false;
        GameManager::soldier_killed = 0;
        register_gameplay_scene(engine);
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
        // As the first run leaves them.
        keys::music_value.write(0.5f);
        // Half volume is the base of many expected loudnesses below, such as 0.5 * 0.8 for the
        // player's steps.
        keys::sound_value.write(0.5f);
    }
    // The body runs before the members are destroyed, so the global pointers are cleared while the
    // device and the store still exist, and the engine is torn down with neither installed.
    ~LevelSoundTest() override {
        AudioDevice::install(nullptr);
        Prefs::install(nullptr);
        GameManager1::isSoundMute = false;
        GameManager1::isMusicMute = false;
    }

    // The pointers are looked up anew for each opened level, so a test that opens several does not
    // go on with those of an earlier scene. A failed ASSERT here returns only from this helper,
    // not from the test that called it.
    void open_level(int level) {
        GameManager::level_no = level;
        engine.start_scene("1");
        backend.frame();
        gui = engine.find_object_of_type<InGameGUI>();
        player = engine.find_object_of_type<FPSPlayer>();
        ASSERT_TRUE(gui && player);
    }
    // No frame runs after the click, so callers must step the backend before they look for what
    // the start brings about.
    void start_level(int level) {
        open_level(level);
        engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
    }
    /// Turns the view through the player's look control to `degrees` up (down when negative).
    void look_up(float degrees) {
        FPSRigidBodyWalker* walker = engine.find_object_of_type<FPSRigidBodyWalker>();
        ASSERT_NE(walker, nullptr);
        // The wanted change in degrees is divided by the degrees that one pixel of drag turns.
        // With 0.1 degrees per pixel and a sensitivity of 1, going from 0 to -73 takes a drag of
        // -730 pixels.
        walker->look({0.0f, (degrees - walker->pitch()) /
                                (walker->lookDegreesPerPixel * walker->sensitivity)});
    }
    /// Plays with the bot's aim and trigger until the level ends or `seconds` pass.
    void fight(float seconds) {
        CombatPilot pilot(engine);
        ASSERT_TRUE(pilot.ready());
        // The limit is counted in frames: fight(120) runs at most 7200. The end is checked before
        // each frame, so the pilot does not steer a level that is over.
        for (int f = 0; f < static_cast<int>(60 * seconds) && !gui->ended(); ++f) {
            pilot.steer();
            backend.frame();
        }
    }
    // Counts only plays with a volume above zero. A muted play is still recorded, so plays_of can
    // return entries that this leaves out.
    int heard(std::string_view prefix) const {
        return static_cast<int>(
            std::count_if(device.plays().begin(), device.plays().end(), [&](const PlayRecord& p) {
                return p.clip.starts_with(prefix) && p.effective_volume > 0.0f;
            }));
    }
    // Returns copies, so a result stays valid while later frames add records.
    std::vector<PlayRecord> plays_of(std::string_view prefix) const {
        std::vector<PlayRecord> out;
        for (const PlayRecord& p : device.plays())
            if (p.clip.starts_with(prefix)) out.push_back(p);
        return out;
    }
    // Used in failure messages: every play so far as clip@source, in recorded order.
    std::string heard_list() const {
        std::string s;
        for (const PlayRecord& p : device.plays())
            s += p.clip + "@" + p.source + " ";
        return s;
    }

    std::unique_ptr<PrefStore> store;
    RecordingAudioDevice device;
    // Declared before the backend, which is built on it, and after the device and the store, so
    // that it is destroyed while those two still exist.
    Engine engine;
    HeadlessBackend backend;
    // Null until open_level has run, as is the player below.
    InGameGUI* gui = nullptr;
    FPSPlayer* player = nullptr;
};

std::vector<std::string> names(const std::vector<ClipRef>& clips) {
    std::vector<std::string> out;
    for (const ClipRef& c : clips)
        out.push_back(c ? c->name() : "<none>");
    return out;
}

TEST_F(LevelSoundTest, TheVoicePlayerHoldsEveryLineOfTheLevel) {
    open_level(3);
    SceneObject* voice = engine.find_with_tag("interactive_sound");
    ASSERT_NE(voice, nullptr);
    const interactive_sound_player* v = voice->get<interactive_sound_player>();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(voice->get<AudioSource>(), nullptr);
    // The rows hold references into the voice player's own lists, and the field name is there only
    // to tell which row failed.
    const struct {
        const char* field;
        const std::vector<ClipRef>& list;
        std::vector<std::string> clips;
    } lists[] = {
        {"dont_waste_bullet", v->dont_waste_bullet, {"dont_waste_bullet_1", "dont_waste_bullet_2"}},
        {"golden_bullet", v->golden_bullet, {"golden_bullet_1", "golden_bullet_2"}},
        {"kill_them_all", v->kill_them_all, {"kill_them_all_1", "kill_them_all_2"}},
        {"mission_accom", v->mission_accom, {"mission_accom_1", "mission_accom_2"}},
        {"you_are_spotted", v->you_are_spotted, {"you_are_spotted_1", "you_are_spotted_2"}},
        {"generic_mission_fail",
         v->generic_mission_fail,
         {"generic_mission_fail_1", "generic_mission_fail_2"}},
        {"wave_sounds", v->wave_sounds, {"wave_sounds_1", "wave_sounds_2", "wave_sounds_3"}},
        {"enemy_die_sound", v->enemy_die_sound, {"enemy_die_1", "enemy_die_2", "enemy_die_3"}},
    };
    for (const auto& l : lists)
        EXPECT_EQ(names(l.list), l.clips) << l.field;
    // The index is the number spoken: entry 0 must be mans_left_0 and entry 10 mans_left_10. A
    // shifted list would announce the wrong count.
    ASSERT_EQ(v->mans_left.size(), 11u);
    for (size_t n = 0; n < v->mans_left.size(); ++n)
        EXPECT_EQ(v->mans_left[n]->name(), "mans_left_" + std::to_string(n));
    const struct {
        const char* field;
        const ClipRef& clip;
        const char* name;
    } clips[] = {{"head_shot", v->head_shot, "head_shot"},
                 {"looser", v->looser, "looser"},
                 {"open_fire", v->open_fire, "open_fire"},
                 {"random_military_sound", v->random_military_sound, "random_military_sound"},
                 {"request_air_support", v->request_air_support, "request_air_support"},
                 {"shoot_for_head", v->shoot_for_head, "shoot_for_head"},
                 {"try_again", v->try_again, "try_again"},
                 {"try_some_time", v->try_some_time, "try_some_time"},
                 {"under_heavy_fire", v->under_heavy_fire, "under_heavy_fire"},
                 {"you_are_notgood", v->you_are_notgood, "you_are_notgood"},
                 {"you_not_forjob", v->you_not_forjob, "you_not_forjob"},
                 {"spotted_sound", v->spotted_sound, "spotted_sound"},
                 {"fire_sound", v->fire_sound, "fire_sound"},
                 {"barrel_blast", v->barrel_blast, "barrel_blast"},
                 {"fail_music", v->fail_music, "fail_music"},
                 {"success_music", v->success_music, "success_music"},
                 {"heli_destroy_sound", v->heli_destroy_sound, "heli_destroy_sound"}};
    for (const auto& c : clips) {
        // Checked before the name is read, because the next line dereferences the clip.
        ASSERT_NE(c.clip, nullptr) << c.field;
        EXPECT_EQ(c.clip->name(), c.name) << c.field;
    }
    // The start voices are the spoken clips, with sound in them.
    const game_starter* starter = engine.find_object_of_type<game_starter>();
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(names(starter->StartingSounds),
              (std::vector<std::string>{"start_voice_1", "start_voice_2", "start_voice_3"}));
    for (const ClipRef& c : starter->StartingSounds) {
        // The loudest sample in either direction. A silent clip with the right name would pass the
        // check above but has a peak of 0 here.
        float peak = 0.0f;
        for (float s : c->samples())
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << c->name();
    }
}

TEST_F(LevelSoundTest, AWonLevelIsHeardFromTheStartVoiceToThePraise) {
    start_level(2);
    fight(120);
    ASSERT_TRUE(gui->won());
    // The win ends the fight loop at once; two more seconds give the closing music and the praise
    // time to play.
    backend.frames(120);
    for (const char* clip : {"start_voice_", "open_fire", "pistol_shot", "enemy_die_",
                             "mans_left_1", "success_music", "good_job_", "level_music"})
        EXPECT_GE(heard(clip), 1) << clip << " in " << heard_list();
    const std::vector<PlayRecord> music = plays_of("level_music");
    // Exactly one record: the loop is started once and not played again during the fight or at the
    // win.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].looping);
    EXPECT_EQ(music[0].source, "LevelMusic");
    // Each soldier cries as he dies, from where he falls (fainter the farther off, never louder
    // than the effects volume), and the voice does not cry over him; one enemy left is said after
    // the first kill, nothing at the last.
    const auto cries = plays_of("enemy_die_");
    ASSERT_EQ(cries.size(), 2u);
    for (const PlayRecord& p : cries) {
        EXPECT_EQ(p.source, "DeathVoice");
        EXPECT_GT(p.effective_volume, 0.0f);
        EXPECT_LE(p.effective_volume, 0.5f) << "at most the effects volume, as every level source";
    }
    EXPECT_EQ(plays_of("mans_left_").size(), 1u);
}

TEST_F(LevelSoundTest, EveryKillSaysHowManyEnemiesAreLeftTheWaveClearingOnesToo) {
    start_level(7);
    backend.frames(2);
    EnemyWaveSystem* waves = engine.find_object_of_type<EnemyWaveSystem>();
    ASSERT_NE(waves, nullptr);
    std::vector<int> said;
    // Marks how much was recorded before the first kill. Nothing in the loop moves it, so the
    // expected list, with each number once, rests on plays_since moving it past what it returns.
    long long seen = device.recorded();
    // One soldier at a time, each kill heard before the next.
    for (int kill = 0; kill < 40 && !gui->ended(); ++kill) {
        // Takes the first soldier still alive. The list may hold empty handles and soldiers
        // already dead, so both are passed over.
        CharacterDamage* target = nullptr;
        for (const ObjectHandle& h : waves->EnemySpawned)
            if (CharacterDamage* body = h ? h->get<CharacterDamage>() : nullptr;
                body && !body->dead()) {
                target = body;
                break;
            }
        ASSERT_NE(target, nullptr) << "no soldier left to kill, and the level has not ended";
        // Far more damage than a soldier's hit points, 100 in the shipped table, so one call is
        // one kill.
        target->ApplyDamage(10000.0f);
        backend.frames(3);
        // "mans_left_" is 10 characters long, so substr(10) leaves the number: "mans_left_6" gives
        // 6.
        for (const PlayRecord& p : device.plays_since(seen))
            if (p.clip.starts_with("mans_left_")) said.push_back(std::stoi(p.clip.substr(10)));
    }
    ASSERT_TRUE(gui->won());
    // Seven kills give six lines: the first leaves 6, the sixth leaves 1, and the last ends the
    // level without a "0".
    EXPECT_EQ(said, (std::vector<int>{6, 5, 4, 3, 2, 1}));
}

TEST_F(LevelSoundTest, ALostFightIsHeardWithShotsHurtsTheDeathAndTheTaunts) {
    start_level(5);
    // The player neither moves nor shoots, so the soldiers decide the level. Three minutes is the
    // limit, and the next check makes sure that he died and did not run out of time.
    backend.frames_until([&] { return gui->ended(); }, 60 * 180);
    ASSERT_TRUE(player->dead());
    // The taunts come after the end of the level, so four more seconds are played before they are
    // looked for.
    backend.frames(60 * 4);
    for (const char* clip :
         {"enemy_shot", "player_hurt", "player_killed_", "fail_music", "you_are_notgood",
          "try_again", "spotted_sound", "under_heavy_fire", "looser"})
        EXPECT_GE(heard(clip), 1) << clip << " in " << heard_list();
    // Enemy shots come from the soldiers' guns, fainter the farther they stand.
    bool fainter = false;
    for (const PlayRecord& p : plays_of("enemy_shot")) {
        EXPECT_EQ(p.source, "Gun");
        // The ceiling is the clip's own scale times the saved effects volume of 0.5, with a little
        // room for rounding. For a scale of 1 no shot may exceed 0.5, and at least one must fall
        // below 0.499 to count as fainter.
        EXPECT_LE(p.effective_volume, p.volume_scale * 0.5f + 1e-6f)
            << "the effects are at half volume";
        fainter = fainter || p.effective_volume < 0.5f * p.volume_scale - 1e-3f;
    }
    EXPECT_TRUE(fainter) << "no shot came from beyond the full-level distance";
    // Their bullets strike the player where he stands, and they walk in with steps of their own,
    // heard from where they walk.
    EXPECT_GE(heard("impact_flesh_"), 1);
    int soldier_steps = 0;
    for (const ObjectHandle& soldier :
         engine.find_object_of_type<EnemyWaveSystem>()->EnemySpawned) {
        SceneObject* feet = soldier ? soldier->child("Steps") : nullptr;
        ASSERT_NE(feet, nullptr);
        EXPECT_TRUE(feet->get<AudioSource>()->spatial);
        // The steps are counted on each soldier's own component, because the player's steps are
        // also recorded under the source name "Steps" and a search of the records would mix the
        // two.
        soldier_steps += feet->get<Footsteps>()->taken();
    }
    EXPECT_GE(soldier_steps, 1);
}

TEST_F(LevelSoundTest, ATimeOutSaysTheMissionCueAndItsOwnTaunts) {
    start_level(3);
    // Leaves one second on the clock, so about five of the six seconds played next belong to the
    // ended level and its voices.
    gui->time_remain = 1.0f;
    backend.frames(60 * 6);
    ASSERT_TRUE(gui->ended());
    ASSERT_FALSE(gui->won());
    // A living player tells this ending from a lost fight, which has other taunts.
    ASSERT_FALSE(player->dead());
    for (const char* clip :
         {"generic_mission_fail_", "fail_music", "you_not_forjob", "try_some_time"})
        EXPECT_GE(heard(clip), 1) << clip << " in " << heard_list();
    // This taunt belongs to the player's death and must not be heard after a time-out.
    EXPECT_EQ(heard("you_are_notgood"), 0);
}

TEST_F(LevelSoundTest, EverySourceOfTheLevelFollowsTheMusicAndEffectsSettings) {
    // A saved switch of "yes" means off. The second row saves Sound as "yes" with a value of 0,
    // and expects the music at 0.7 and the effects at 0.
    const struct {
        const char* case_name;
        const char* music;
        float music_value;
        const char* sound;
        float sound_value;
        float music_heard, effects_heard;
    } cases[] = {
        {"both on", "no", 0.5f, "no", 0.5f, 0.5f, 0.5f},
        {"effects switched off", "no", 0.7f, "yes", 0.0f, 0.7f, 0.0f},
        {"music switched off", "yes", 0.0f, "no", 0.3f, 0.0f, 0.3f},
    };
    // The effects slider was shown earlier in the run, so the HUD's click is let through even
    // with the effects off: it must still be unheard.
    GameManager1::sound_volume = 0.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.case_name);
        // Cleared before the level opens, so that the single music record found below belongs to
        // this row.
        device.clear();
        keys::Music.write(c.music);
        keys::music_value.write(c.music_value);
        keys::Sound.write(c.sound);
        keys::sound_value.write(c.sound_value);
        start_level(3);
        backend.frames(60);
        // A HUD click, a shot of the player's gun and the voice's order to open fire.
        ASSERT_NE(engine.find_path("HudCanvas/GamePlayCanvas/PauseButton"), nullptr);
        engine.find_path("HudCanvas/GamePlayCanvas/PauseButton")->get<Button>()->click();
        // Resumed before the next frame, so that the level is not left paused when the gun fires.
        engine.find_path("HudCanvas/pause_panel/ResumeButton")->get<Button>()->click();
        WeaponBehavior* gun = engine.find_object_of_type<PlayerWeapons>()->current();
        ASSERT_NE(gun, nullptr);
        ASSERT_TRUE(gun->Fire());
        backend.frame();
        const auto music = plays_of("level_music");
        // Holds with the music off as well: the loop is then still recorded once, at volume 0.
        ASSERT_EQ(music.size(), 1u);
        EXPECT_FLOAT_EQ(music[0].effective_volume, c.music_heard)
            << "the loop starts at the saved volume";
        const AudioSource* music_source =
            engine.find_path("Player/Main Camera/LevelMusic")->get<AudioSource>();
        // The record shows the volume at which the loop began, and level() the one it has now.
        // Both must match, so a volume put right only after the start would fail the check above.
        EXPECT_FLOAT_EQ(music_source->level(), c.music_heard);
        for (const char* clip : {"click", "pistol_shot", "open_fire"}) {
            const auto played = plays_of(clip);
            // With the effects off the voice says nothing at all.
            const bool voice_silenced =
                std::string(clip) == "open_fire" && std::string(c.sound) == "yes";
            // With the effects off, the click and the shot are still recorded but at volume 0,
            // while the voice's line is not recorded at all. An empty result is therefore right
            // for open_fire alone, and only in that row.
            ASSERT_EQ(played.empty(), voice_silenced) << clip;
            for (const PlayRecord& p : played)
                EXPECT_FLOAT_EQ(p.effective_volume, c.effects_heard * p.volume_scale) << clip;
        }
        EXPECT_EQ(GameManager1::isSoundMute, std::string(c.sound) == "yes")
            << "the level's flags follow the saved switch";
    }
}

// Walks the object and its whole subtree, and adds the name of each object that has an AudioSource
// but no music_sound_on_off beside it.
void sources_without_settings(const SceneObject& o, std::vector<std::string>& out) {
    if (o.get<AudioSource>() && !o.get<music_sound_on_off>()) out.push_back(o.name());
    for (const auto& child : o.children())
        sources_without_settings(*child, out);
}

TEST_F(LevelSoundTest, NoSourceOfTheLevelIsLeftOutOfTheSettings) {
    start_level(4);
    backend.frames(60 * 5); // soldiers placed, panels and all
    std::vector<std::string> left_out;
    // A root that is kept is left out together with everything under it.
    for (const SceneObject* root : engine.roots())
        if (!root->kept()) sources_without_settings(*root, left_out);
    EXPECT_EQ(left_out, std::vector<std::string>{});
    // Guards against an empty success: objects tagged Flesh must have been in the scene when it
    // was searched.
    EXPECT_GE(engine.find_all_with_tag("Flesh").size(), 1u);
}

TEST_F(LevelSoundTest, TheGunClicksWhenEmptyAndReloadsAndEachWeaponHasItsShot) {
    start_level(3);
    backend.frames(30);
    PlayerWeapons* weapons = engine.find_object_of_type<PlayerWeapons>();
    WeaponBehavior* pistol = weapons->current();
    ASSERT_NE(pistol, nullptr);
    // The counter counts frames, not shots: Fire is called on every frame and may give none. The
    // loop therefore ends on the empty magazine, or after 20 seconds.
    for (int shot = 0; shot < 60 * 20 && pistol->bulletsLeft > 0; ++shot) {
        pistol->Fire();
        backend.frame();
    }
    // No reload was asked for: firing the last bullet must be enough to start one.
    ASSERT_TRUE(pistol->reloading());
    EXPECT_EQ(plays_of("mag_out").size(), 1u) << "the magazine comes out as the reload begins";
    EXPECT_EQ(plays_of("mag_in").size(), 0u);
    // Held trigger on the empty magazine: a click, not one a frame.
    for (int f = 0; f < 30; ++f) {
        pistol->Fire();
        backend.frame();
    }
    const size_t clicks = plays_of("empty_click").size();
    EXPECT_GE(clicks, 1u);
    EXPECT_LE(clicks, 2u);
    // The new magazine goes in partway, the bolt is racked as the reload ends; every shot's
    // casing lands, all on the pistol's own source.
    backend.frames_until([&] { return !pistol->reloading(); }, 60 * 5);
    // Half a second more, for sounds that come after the reload has ended.
    backend.frames(30);
    for (const char* part : {"mag_in", "bolt_rack"}) {
        const auto heard_part = plays_of(part);
        ASSERT_EQ(heard_part.size(), 1u) << part;
        EXPECT_EQ(heard_part[0].source, pistol->object().name());
    }
    // The order of a reload: magazine out, magazine in, bolt.
    EXPECT_LT(plays_of("mag_out")[0].real_time, plays_of("mag_in")[0].real_time);
    EXPECT_LT(plays_of("mag_in")[0].real_time, plays_of("bolt_rack")[0].real_time);
    // Compared with the gun's own count of shots, so calls to Fire that gave no shot need no
    // casing.
    EXPECT_EQ(static_cast<int>(plays_of("casing_").size()), pistol->shots_fired());
    std::vector<std::string> shots;
    for (const ObjectHandle& o : weapons->weaponOrder) {
        const WeaponBehavior* w = o ? o->get<WeaponBehavior>() : nullptr;
        ASSERT_NE(w, nullptr);
        shots.push_back(w->fireSound ? w->fireSound->name() : "<none>");
    }
    // Sorted, so that the order in which the weapons are carried does not matter.
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ(shots, (std::vector<std::string>{"pistol_shot", "rifle_shot", "sniper_shot"}));
}

TEST_F(LevelSoundTest, TheAirStrikeIsCalledInAndItsBombsAreHeard) {
    // Saved before the level opens, so that the button has a strike to spend.
    keys::air_strike_count.write(1);
    start_level(3);
    backend.frame();
    engine.find_path("HudCanvas/GamePlayCanvas/ingame_penel/AirStrikeButton")
        ->get<Button>()
        ->click();
    backend.frames(2);
    EXPECT_EQ(plays_of("request_air_strike").size(), 1u) << "the HUD's answer";
    EXPECT_EQ(plays_of("request_air_support").size(), 1u) << "the voice calls it in";
    // The bombs burst once, when the jet first hits.
    backend.frames(60 * 5);
    EXPECT_EQ(plays_of("barrel_blast").size(), 1u);
}

TEST_F(LevelSoundTest, AMedicKitHealsWithItsSoundEachTimeAndAHitMakesNone) {
    keys::medic_pack_count.write(2);
    start_level(3);
    backend.frame();
    Button* medic =
        engine.find_path("HudCanvas/GamePlayCanvas/ingame_penel/MedicButton")->get<Button>();
    ASSERT_NE(medic, nullptr);
    for (int kit = 1; kit <= 2; ++kit) {
        // A hit takes 60 and a kit gives back 50 by the shipped table, so the second hit also
        // brings the player under 80. From 100, the health would run 40, 90, 30.
        player->ApplyDamage(60.0f); // the button heals only under 80
        backend.frame();
        EXPECT_EQ(plays_of("medic_sound").size(), static_cast<size_t>(kit - 1))
            << "a hit is no heal";
        medic->click();
        backend.frame();
        const auto heals = plays_of("medic_sound");
        // The records are not cleared between the kits, so the total must equal the number of kits
        // used so far.
        ASSERT_EQ(heals.size(), static_cast<size_t>(kit))
            << "kit " << kit << " in " << heard_list();
        EXPECT_FLOAT_EQ(heals.back().volume_scale, 0.3f);
    }
}

TEST_F(LevelSoundTest, TheAirStrikeWhistlesBeforeItsBurstsAndItsJetRoarsOver) {
    keys::air_strike_count.write(1);
    start_level(3);
    backend.frame();
    // The jet comes in 10 m behind the player heading along +X: one soldier stands on its track
    // well ahead, where its bombs fall only after a whistle.
    EnemyWaveSystem* waves = engine.find_object_of_type<EnemyWaveSystem>();
    ASSERT_FALSE(waves->EnemySpawned.empty());
    waves->EnemySpawned.front()->transform().set_position(player->object().transform().position() +
                                                          glm::vec3(30, 0, 0));
    engine.find_path("HudCanvas/GamePlayCanvas/ingame_penel/AirStrikeButton")
        ->get<Button>()
        ->click();
    // Taken before the first frame of the strike. The difference is the number of soldiers it
    // killed, and the bursts are checked against that number.
    const int killed_before = GameManager::soldier_killed;
    backend.frames(60 * 5);
    const int struck = GameManager::soldier_killed - killed_before;
    ASSERT_GE(struck, 1) << "the jet struck nobody: nothing to hear";
    const auto roar = plays_of("jet_pass");
    ASSERT_EQ(roar.size(), 1u);
    EXPECT_TRUE(roar[0].looping);
    EXPECT_EQ(roar[0].source, "JetEngine");
    // A burst where each struck soldier stood, heard from there.
    const auto bursts = plays_of("bomb_burst");
    EXPECT_EQ(static_cast<int>(bursts.size()), struck);
    for (const PlayRecord& b : bursts)
        EXPECT_TRUE(b.source.starts_with("WorldVoice")) << b.source;
    // Every strike the jet came to (not one already under it when it arrived) was announced
    // first by the far rumble and the whistle.
    const auto whistles = plays_of("bomb_whistle");
    // The rumble and the whistle come as a pair, so their counts must agree. There may be fewer of
    // them than bursts, because a soldier already under the arriving jet is struck without
    // warning.
    EXPECT_EQ(whistles.size(), plays_of("strike_rumble").size());
    ASSERT_GE(whistles.size(), 1u);
    EXPECT_LE(whistles.size(), bursts.size());
    EXPECT_LT(whistles.front().real_time, bursts.back().real_time);
    EXPECT_GT(bursts.back().real_time - whistles.back().real_time, 0.5)
        << "the whistle falls before its burst";
}

TEST_F(LevelSoundTest, EachArenaHasItsAirAndRoomUnlessTheSoundQualityIsLow) {
    const struct {
        int level;
        const char* quality;
        const char* air;
        const char* room;
    } cases[] = {{1, "high", "ambience_yard", "outdoors"},
                 {2, "high", "ambience_depot", "hall"},
                 {3, "high", "ambience_street", "street"},
                 {3, "low", nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.quality);
        keys::audio_quality.write(c.quality);
        device.clear();
        // A false room is planted first. In the low quality row this shows that opening the level
        // clears the room, where an empty name could otherwise just mean that nobody had set one.
        device.set_room("left over");
        // The level is only opened, not started: the air must already sound behind the start
        // panel.
        open_level(c.level);
        backend.frame();
        EXPECT_EQ(device.room(), c.room);
        const auto air = plays_of("ambience_");
        // A null air marks the row in which no ambience may play, and the checks on a record do
        // not apply to it.
        if (!c.air) {
            EXPECT_TRUE(air.empty());
            continue;
        }
        ASSERT_EQ(air.size(), 1u);
        EXPECT_EQ(air[0].clip, c.air);
        EXPECT_TRUE(air[0].looping);
        EXPECT_EQ(air[0].source, "ArenaAmbience");
        EXPECT_FLOAT_EQ(air[0].effective_volume, 0.5f) << "the air follows the effects volume";
    }
    engine.start_scene("main_menu");
    backend.frames(2);
    EXPECT_EQ(device.room(), "") << "leaving the level leaves its room";
}

TEST_F(LevelSoundTest, ThePlayersStepsSoundOfTheArenasGround) {
    const struct {
        int level;
        const char* steps;
        const char* not_steps;
    } cases[] = {{1, "step_dirt_", "step_concrete_"}, {3, "step_concrete_", "step_dirt_"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        device.clear();
        start_level(c.level);
        backend.frames(30);
        auto* walker = engine.find_object_of_type<FPSRigidBodyWalker>();
        ASSERT_NE(walker, nullptr);
        const glm::vec3 from = walker->object().transform().position();
        for (int f = 0; f < 60 * 2; ++f) {
            // The input is given again before every frame, as a held stick would do.
            walker->set_move_input({0.0f, 1.0f});
            backend.frame();
        }
        walker->set_move_input({0.0f, 0.0f});
        const float walked = glm::distance(from, walker->object().transform().position());
        // More than 4 m also keeps the count below meaningful: 4 / 1.7 is 2 whole steps, and less
        // the allowed one, at least 1 must be heard.
        ASSERT_GT(walked, 4.0f);
        // Only plays at exactly 0.5 * 0.8 are counted. Soldiers' steps have the same source name
        // but fade with distance, so the flat volume picks out the player's.
        int own = 0;
        for (const PlayRecord& p : plays_of(c.steps))
            if (p.source == "Steps" && p.effective_volume == 0.5f * 0.8f)
                ++own; // the player's: flat
        // One step is expected for each 1.7 m, give or take one. A walk of 8 m gives 4 whole
        // steps, so 3 to 5 pass.
        EXPECT_GE(own, static_cast<int>(walked / 1.7f) - 1) << heard_list();
        EXPECT_LE(own, static_cast<int>(walked / 1.7f) + 1);
        EXPECT_TRUE(plays_of(c.not_steps).empty());
    }
}

TEST_F(LevelSoundTest, BulletsStrikeTheGroundWithItsSoundAndSoldiersWithAThud) {
    const struct {
        int level;
        const char* impact;
    } cases[] = {{1, "impact_dirt_"}, {3, "impact_concrete_"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        device.clear();
        start_level(c.level);
        backend.frames(30);
        look_up(-73.0f); // at the feet
        WeaponBehavior* pistol = engine.find_object_of_type<PlayerWeapons>()->current();
        int shots = 0;
        for (int f = 0; f < 60 * 2 && shots < 3; ++f) {
            // Fire's result adds 1 when a shot leaves and 0 when it does not, so the loop runs
            // until three real shots or two seconds.
            shots += pistol->Fire();
            backend.frame();
        }
        ASSERT_EQ(shots, 3);
        const auto impacts = plays_of("impact_");
        // Three shots at the ground give three impacts: none is missed and none sounds twice.
        ASSERT_EQ(impacts.size(), 3u) << heard_list();
        for (const PlayRecord& p : impacts) {
            EXPECT_TRUE(p.clip.starts_with(c.impact)) << p.clip;
            EXPECT_TRUE(p.source.starts_with("WorldVoice")) << p.source;
            EXPECT_GT(p.effective_volume, 0.0f);
        }
        EXPECT_NE(impacts[0].clip, impacts[1].clip) << "the same strike is not heard twice running";
    }
    // The bot's won fight: its hits land on soldiers.
    device.clear();
    start_level(2);
    fight(120);
    ASSERT_TRUE(gui->won());
    EXPECT_GE(static_cast<int>(plays_of("impact_flesh_").size()), 2);
}

TEST_F(LevelSoundTest, ShotsIntoNothingAreWarnedAgainst) {
    start_level(3);
    backend.frames(30);
    look_up(80.0f); // the sky
    WeaponBehavior* pistol = engine.find_object_of_type<PlayerWeapons>()->current();
    int shots = 0;
    for (int f = 0; f < 60 * 5 && shots < 6; ++f) {
        shots += pistol->Fire();
        backend.frame();
    }
    ASSERT_EQ(shots, 6);
    // One more frame, so that what the last shot sets off can be recorded.
    backend.frame();
    // Six misses bring one warning in all, not one for each shot.
    EXPECT_EQ(plays_of("dont_waste_bullet_").size(), 1u);
}

TEST_F(LevelSoundTest, LookAndMoveSpeedsOfTheSettingsMultiplyTheLevelsOwn) {
    std::string error;
    // The expected speeds are taken from the shipped table, so its values can be retuned without
    // touching this test.
    const auto data = load_level_data(level_data_file(), error);
    ASSERT_TRUE(data) << error;
    // The saved look value is the factor itself: 1.6 gives 1.6. The move value is doubled, so 0.25
    // gives 0.5 and the middle, 0.5, leaves the speed as it is; at 0 the factor is 0.1 and not 0.
    // With nothing saved both factors are 1.
    const struct {
        const char* case_name;
        std::optional<float> look, move;
        float look_factor, move_factor;
    } cases[] = {
        {"nothing saved", std::nullopt, std::nullopt, 1.0f, 1.0f},
        {"first run", 0.5f, 0.5f, 0.5f, 1.0f},
        {"fast look, slow walk", 1.6f, 0.25f, 1.6f, 0.5f},
        {"both at the far ends", 2.0f, 1.0f, 2.0f, 2.0f},
        {"the move slider at 0 still walks", 0.1f, 0.0f, 0.1f, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.case_name);
        // Both keys are erased for each row, or the values of the row before would stand in for
        // those that this one leaves unset.
        keys::sen_value.erase();
        keys::PlayerSen.erase();
        if (c.look) keys::sen_value.write(*c.look);
        if (c.move) keys::PlayerSen.write(*c.move);
        open_level(3);
        const FPSRigidBodyWalker* walker = engine.find_object_of_type<FPSRigidBodyWalker>();
        ASSERT_NE(walker, nullptr);
        EXPECT_FLOAT_EQ(walker->sensitivity, data->player.sensitivity * c.look_factor);
        EXPECT_FLOAT_EQ(walker->walkSpeed, data->player.walkSpeed * c.move_factor);
        // Opening the level with nothing saved must use the default without writing it: the key
        // may exist afterwards only if the row wrote it.
        EXPECT_EQ(keys::PlayerSen.exists(), c.move.has_value()) << "the level saves nothing";
    }
}

} // namespace
} // namespace th
