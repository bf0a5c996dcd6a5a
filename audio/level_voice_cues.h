#pragma once
// Which battle events of a level say which voice cue: it watches the HUD controller's end, the wave
// system, the player and his weapons, and sends the cue's name to the object tagged
// "interactive_sound".
//
//   the start button lets time run          play_open_fire
//   a later wave is placed                  play_wave_sound, play_kill_em_all (by turns)
//   the first soldier of a wave attacks     play_spotted_sound (first wave), play_you_spotted
//   a soldier dies                          play_enemy_die_sound (unless he has a death cry of
//                                           his own), then play_mans_left with the enemies
//                                           left in the level (while there is a line)
//   a kill by a head shot                   play_head_shot
//   a kill with the magazine's last bullet  play_golden_shot
//   `bodyKillsBeforeHint` body kills in a row   play_shoot_for_head
//   `missesBeforeWarning` misses in a row   play_dont_waste_bulet
//   the player's hit points fall below `heavyFireShare` of his start   play_under_heavyfire
//                                           (again once healed above it)
//   an air-strike jet comes in              play_request_air_support; its first hit
//                                           barrel_shot_sound (the bombs)
//   while the level runs                    play_fire_sound every `gunfireInterval` seconds,
//                                           play_random_military_sound every `ambienceInterval`
//   the level is won                        play_success
//   the level is lost                       play_fail; after `tauntDelay` real seconds, killed:
//                                           play_youare_notgood and play_try_again; out of time:
//                                           play_youare_notforjob and try_some_othertime; with
//                                           no kill at all, play_looser first
// The referee sends the mission cue of a timed-out end itself.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object_id.h"

#include <string_view>
#include <vector>

namespace th {

class EnemyWaveSystem;
class FPSPlayer;
class InGameGUI;
class WeaponBehavior;

class LevelVoiceCues : public Behaviour {
    TH_BEHAVIOUR(LevelVoiceCues)
  public:
    // Set in the scene.
    /// The HUD controller: its end of the level.
    Handle<InGameGUI> Gui;
    Handle<EnemyWaveSystem> WaveSystem;
    Handle<FPSPlayer> Player;
    std::vector<Handle<WeaponBehavior>> Weapons;
    /// Lines of the enemies-left list (entry n says n enemies left).
    int enemiesLeftLines = 0;
    int missesBeforeWarning = 6;
    int bodyKillsBeforeHint = 3;
    float heavyFireShare = 0.35f;
    /// Seconds of game time.
    float gunfireInterval = 2.5f;
    float ambienceInterval = 25.0f;
    /// Real seconds from the end of the level to the taunts of a lost level.
    float tauntDelay = 2.0f;

  protected:
    void on_first_frame() override;
    void on_frame() override;
    void on_destroyed() override;

  private:
    void cue(std::string_view name);
    void cue(std::string_view name, int number);
    void watch_weapons();
    void watch_waves();
    void watch_air_strike();
    void watch_end();
    int enemies_left() const;
    Routine taunt(bool killed, bool no_kill);

    bool started_ = false;
    bool ended_ = false;
    int waves_seen_ = 0;
    /// The soldiers alive at the last look.
    std::vector<ObjectHandle> alive_;
    bool wave_spotted_ = false;
    int misses_ = 0;
    int body_kills_ = 0;
    bool shot_hit_ = false;
    bool heavy_fire_said_ = false;
    float start_hit_points_ = 0.0f;
    bool weapons_watched_ = false;
    ObjectId jet_{};
    bool jet_hit_said_ = false;
    double next_gunfire_ = 0.0;
    double next_ambience_ = 0.0;
    struct Listening {
        Handle<WeaponBehavior> weapon;
        uint64_t fired = 0, hit = 0;
    };
    std::vector<Listening> listening_;
    uint64_t health_listener_ = 0;
};

} // namespace th
