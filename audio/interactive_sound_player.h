#pragma once
// The voice of the battle: spoken lines for battle events and a few level sound effects, all on
// the one voice source of its object. Level code finds it by the tag "interactive_sound" and sends
// it a cue's name as an engine message; the cue names are the interface.
//
// While the effects are switched off (`GameManager1.isSoundMute`) a cue does nothing at all, not
// even queueing. Some lines go through the queue rule (`generic_player`): while the last such line
// still sounds, the next one waits the whole length of that line in game time, then plays; at most
// one line waits, and a line arriving while one waits plays at once over the current one.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class interactive_sound_player : public Behaviour {
    TH_BEHAVIOUR(interactive_sound_player)
  public:
    using ClipList = std::vector<ClipRef>;

    /// The voice source, taken from this object at its first frame.
    Handle<AudioSource> audio_player;

    // Set in the scene.
    /// Enemies-left lines, indexed by the number of enemies left.
    ClipList mans_left;
    ClipList dont_waste_bullet;
    ClipList golden_bullet;
    ClipRef head_shot;
    ClipList kill_them_all;
    ClipRef looser;
    ClipList mission_accom;
    ClipRef open_fire;
    ClipRef random_military_sound;
    ClipRef request_air_support;
    ClipRef shoot_for_head;
    ClipRef try_again;
    ClipRef try_some_time;
    ClipRef under_heavy_fire;
    ClipRef you_are_notgood;
    ClipRef you_not_forjob;
    ClipList you_are_spotted;
    ClipList generic_mission_fail;
    ClipRef spotted_sound;
    ClipList wave_sounds;
    ClipRef fire_sound;
    /// Volume scale of the queued lines and of the enemies-left line.
    float generic_vol = 1.0f;

    // Run-time.
    /// A line waits to be played after the current one.
    bool is_queued = false;
    ClipRef queued_clip;
    /// The last line started through the queue rule.
    ClipRef current_clip;

    // Set in the scene.
    ClipRef barrel_blast;
    ClipRef fail_music;
    ClipRef success_music;
    ClipList enemy_die_sound;
    ClipRef heli_destroy_sound;

    // Cues: each plays at once unless it says otherwise.
    void play_enemy_die_sound();
    /// Entry `no` of `mans_left`; a number outside the list or an empty entry logs
    /// "check mans left array! there is a problem" and plays nothing.
    void play_mans_left(int no);
    void play_fail();
    void play_success();
    void play_looser();
    /// One of `mission_accom`; an empty list plays nothing.
    void play_mission_accomplished();
    /// Through the queue rule.
    void play_open_fire();
    void play_random_military_sound();
    void play_request_air_support();
    /// The not-for-this-job taunt through the queue rule, then the heavy-fire line at once.
    void play_under_heavyfire();
    /// The spotted sound through the queue rule and once more at once.
    void play_spotted_sound();
    void play_generic_mission_fail();
    void play_wave_sound();
    /// Through the queue rule.
    void play_youare_notforjob();
    void play_you_spotted();
    /// Through the queue rule.
    void play_youare_notgood();
    void play_dont_waste_bulet();
    /// Only while the voice source is silent; otherwise dropped.
    void play_golden_shot();
    void play_head_shot();
    void play_kill_em_all();
    void play_kill_them_all();
    /// Through the queue rule.
    void play_shoot_for_head();
    /// Through the queue rule.
    void play_try_again();
    /// Through the queue rule.
    void try_some_othertime();
    void barrel_shot_sound();
    /// Gunfire at a random scale of 0.01 to 0.5, in one call of three.
    void play_fire_sound();
    void heli_destroy_sound_func();

    /// The queue rule: plays `sound_name` at once at `generic_vol`, or, while the current line
    /// sounds and nothing waits yet, lets it wait the whole length of the current line.
    void generic_player(const ClipRef& sound_name);

  protected:
    void on_created() override;
    void on_first_frame() override;
    void on_hidden() override;

  private:
    /// After `time_to_wait` seconds of game time plays the waiting line (the mute is not asked
    /// again); stops, and the line is lost, when the object is hidden or destroyed.
    Routine play_queued(float time_to_wait);
    /// Plays `clip` as a one-shot on the voice source; false when there is no source or clip.
    bool play(const ClipRef& clip, float volume_scale) const;
    /// A uniform draw from the whole list (empty when the list is).
    static ClipRef pick(const ClipList& list);
};

} // namespace th
