/*
 * Turns the events of a level into cues for the object tagged "interactive_sound". Health, hits
 * and shots arrive through listeners added at the first frame; waves, the air strike and the
 * level's end are polled in on_frame(), which waits until game time first runs. Counters and flags
 * kept between calls stop a line from repeating. Once the end is seen, ended_ shuts off both the
 * listeners and the polling, and only the taunt routine still speaks.
 */
#include "audio/level_voice_cues.h"

#include "level/air_strike_jet.h"
#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/in_game_gui.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/kit_lookup.h"
#include "platform/kit/weapon_behavior.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(LevelVoiceCues)

void LevelVoiceCues::cue(std::string_view name) {
    Engine& e = object().engine();
    // The voice is looked up for each cue; without one the cue is dropped silently.
    if (SceneObject* voice = e.find_with_tag("interactive_sound")) e.send_message(*voice, name);
}

void LevelVoiceCues::cue(std::string_view name, int number) {
    Engine& e = object().engine();
    if (SceneObject* voice = e.find_with_tag("interactive_sound"))
        e.send_message(*voice, name, number);
}

void LevelVoiceCues::on_first_frame() {
    if (FPSPlayer* p = Player.get()) {
        start_hit_points_ = p->hitPoints;
        // The listeners hold a handle rather than `this`, so a call that outlives this object
        // finds null and returns.
        Handle<LevelVoiceCues> self(this);
        health_listener_ = p->onHealthChanged.add([self](float hit_points) {
            LevelVoiceCues* me = self.get();
            if (!me || me->ended_) return;
            const float heavy = me->heavyFireShare * me->start_hit_points_;
            // Spoken once per dip: with 100 points at the start and a share of 0.3, falling to 29
            // speaks, a further fall to 20 does not, and only a return to 30 or more arms it
            // again. A fatal hit says nothing here.
            if (hit_points > 0.0f && hit_points < heavy && !me->heavy_fire_said_) {
                me->heavy_fire_said_ = true;
                me->cue("play_under_heavyfire");
            } else if (hit_points >= heavy) {
                me->heavy_fire_said_ = false;
            }
        });
    }
    watch_weapons();
}

void LevelVoiceCues::watch_weapons() {
    Handle<LevelVoiceCues> self(this);
    for (const Handle<WeaponBehavior>& h : Weapons) {
        WeaponBehavior* w = h.get();
        if (!w) continue;
        Listening l{h};
        l.hit = w->onHit.add([self, h](float multiplier, bool killed) {
            LevelVoiceCues* me = self.get();
            if (!me || me->ended_) return;
            me->shot_hit_ = true;
            me->misses_ = 0;
            if (!killed) return;
            const WeaponBehavior* weapon = h.get();
            // A kill with a multiplier above 1 counts as a head shot and restarts the run of body
            // kills. With a limit of 3, the third body kill in a row brings the hint.
            if (multiplier > 1.0f) {
                me->body_kills_ = 0;
                me->cue("play_head_shot");
            } else if (++me->body_kills_ >= me->bodyKillsBeforeHint) {
                me->body_kills_ = 0;
                me->cue("play_shoot_for_head");
            }
            // A kill with the last bullet. The player drops this cue while its source sounds, so a
            // line started just above can win over it.
            if (weapon && weapon->bulletsLeft == 0) me->cue("play_golden_shot");
        });
        // Raised after the shot's hit, if any: a shot without one missed.
        l.fired = w->onFired.add([self](int) {
            LevelVoiceCues* me = self.get();
            if (!me || me->ended_) return;
            // The flag is taken and cleared for each shot, so one hit cannot excuse the next miss.
            // The flag and the run of misses are shared by all the weapons.
            const bool hit = me->shot_hit_;
            me->shot_hit_ = false;
            if (hit) return;
            if (++me->misses_ >= me->missesBeforeWarning) {
                me->misses_ = 0;
                me->cue("play_dont_waste_bulet");
            }
        });
        // Keeps the listener ids, which on_destroyed() needs to take them off again.
        listening_.push_back(l);
    }
}

void LevelVoiceCues::on_destroyed() {
    for (const Listening& l : listening_)
        if (WeaponBehavior* w = l.weapon.get()) {
            w->onHit.remove(l.hit);
            w->onFired.remove(l.fired);
        }
    listening_.clear();
    if (FPSPlayer* p = Player.get()) p->onHealthChanged.remove(health_listener_);
}

int LevelVoiceCues::enemies_left() const {
    const EnemyWaveSystem* waves = WaveSystem.get();
    // Row 0 is not used, so a table needs two rows; with fewer, the clamp below would have its
    // upper bound under its lower one. The -1 fails the caller's `left > 0` test, so no count is
    // spoken.
    if (!waves || waves->MyLevels.size() < 2) return -1;
    // Levels count from 1; a level beyond the table plays its last row, as the wave system does.
    const size_t row = std::clamp<size_t>(static_cast<size_t>(std::max(GameManager::level_no, 1)),
                                          1, waves->MyLevels.size() - 1);
    const auto& level = waves->MyLevels[row].NumOfWaves;
    int left = static_cast<int>(alive_.size());
    // WaveSpawned serves as the index of the first wave still to come. With waves of 4, 5 and 6,
    // one wave placed and 2 soldiers alive, the result is 2 + 5 + 6 = 13.
    for (size_t w = static_cast<size_t>(std::max(waves->WaveSpawned, 0)); w < level.size(); ++w)
        left += level[w].NumOfEnemiesInWave;
    return left;
}

void LevelVoiceCues::watch_waves() {
    const EnemyWaveSystem* waves = WaveSystem.get();
    if (!waves) return;
    if (waves->WaveSpawned > waves_seen_) {
        waves_seen_ = waves->WaveSpawned;
        wave_spotted_ = false;
        // The first wave is met by the open-fire order; later ones are announced.
        if (waves_seen_ >= 2) cue(waves_seen_ % 2 == 0 ? "play_wave_sound" : "play_kill_em_all");
    }
    // Deaths are looked for among the soldiers alive at the last look, not in the wave's list:
    // the kill that clears a wave places the next one at once, and the list then holds only it.
    int died = 0;
    bool cried = false;
    for (const ObjectHandle& h : alive_) {
        SceneObject* enemy = h.get();
        // A soldier whose object is already gone is passed over and not counted as a death.
        if (!enemy) continue;
        if (const CharacterDamage* body = enemy->get<CharacterDamage>(); body && body->dead()) {
            ++died;
            cried =
                cried || behaviour_offering_in_tree(*enemy, CharacterDamage::death_sound_operation);
        }
    }
    std::vector<ObjectHandle> alive;
    bool attacking = false;
    for (const ObjectHandle& h : waves->EnemySpawned) {
        SceneObject* enemy = h.get();
        if (!enemy) continue;
        if (const CharacterDamage* body = enemy->get<CharacterDamage>(); body && body->dead())
            continue;
        alive.push_back(h);
        if (const AI* ai = enemy->get<AI>(); ai && ai->isenemyfound) attacking = true;
    }
    // One call per wave, however many soldiers notice the player; the flag is cleared when a new
    // wave is seen.
    if (attacking && !wave_spotted_) {
        wave_spotted_ = true;
        cue(waves_seen_ <= 1 ? "play_spotted_sound" : "play_you_spotted");
    }
    // Must come before enemies_left(), which counts alive_ and would otherwise include those who
    // just died.
    alive_ = std::move(alive);
    if (died > 0) {
        // A soldier with a death cry of his own is heard from where he falls; the voice cries
        // only for the others.
        if (!cried) cue("play_enemy_die_sound");
        const int left = enemies_left();
        // Several deaths in one frame give a single line with the final count. With
        // enemiesLeftLines at 5, counts 1 to 4 are spoken.
        if (left > 0 && left < enemiesLeftLines) cue("play_mans_left", left);
    }
}

void LevelVoiceCues::watch_air_strike() {
    const air_strike_jet* jet = object().engine().find_object_of_type<air_strike_jet>();
    if (!jet) return;
    // A jet with a new id is a new strike, so both of its lines may be spoken again.
    if (jet->object().id() != jet_) {
        jet_ = jet->object().id();
        jet_hit_said_ = false;
        cue("play_request_air_support");
    }
    if (!jet_hit_said_ && jet->hits() > 0) {
        jet_hit_said_ = true;
        cue("barrel_shot_sound");
    }
}

void LevelVoiceCues::watch_end() {
    const InGameGUI* gui = Gui.get();
    if (!gui || !gui->ended()) return;
    // Set before the cues so that this runs once: on_frame() returns early from the next frame on.
    ended_ = true;
    if (gui->won()) {
        cue("play_success");
        return;
    }
    cue("play_fail");
    const FPSPlayer* p = Player.get();
    // Both facts are read now and passed by value, so a change during the delay does not alter the
    // taunt.
    start_routine(taunt(p && p->dead(), GameManager::soldier_killed == 0));
}

Routine LevelVoiceCues::taunt(bool killed, bool no_kill) {
    // Real time: the end panels freeze the level.
    co_await wait_real_seconds(tauntDelay);
    if (no_kill) cue("play_looser");
    cue(killed ? "play_youare_notgood" : "play_youare_notforjob");
    cue(killed ? "play_try_again" : "try_some_othertime");
}

void LevelVoiceCues::on_frame() {
    if (ended_) return;
    Engine& e = object().engine();
    if (!started_) {
        // While the level starts frozen nothing is said, and both intervals are counted from the
        // first frame in which time runs.
        if (e.time_scale() <= 0.0f) return;
        started_ = true;
        next_gunfire_ = e.time() + gunfireInterval;
        next_ambience_ = e.time() + ambienceInterval;
        cue("play_open_fire");
    }
    watch_waves();
    watch_air_strike();
    const double now = e.time();
    if (now >= next_gunfire_) {
        // Counted from now rather than from the missed due time, so a long frame brings one cue
        // and not a row of them.
        next_gunfire_ = now + gunfireInterval;
        cue("play_fire_sound");
    }
    if (now >= next_ambience_) {
        next_ambience_ = now + ambienceInterval;
        cue("play_random_military_sound");
    }
    // Comes last so that a kill in the closing frame still gets its cues before ended_ stops the
    // polling.
    watch_end();
}

} // namespace th
