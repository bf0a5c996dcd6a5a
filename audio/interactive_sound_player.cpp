/*
 * Plays the voice lines and effects of a level through the audio source on its own object, which
 * on_first_frame looks up. Most methods check the effects switch and hand a clip, often a random
 * one from a list, straight to play, where it may overlap other sounds. Lines sent through
 * generic_player take turns instead: while one plays, the next is held in queued_clip and
 * play_queued starts it later. current_clip, queued_clip and is_queued carry that state between
 * calls, and on_hidden resets the waiting part.
 */
#include "audio/interactive_sound_player.h"

#include "audio/game_manager1.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(interactive_sound_player,
              {"play_enemy_die_sound", &interactive_sound_player::play_enemy_die_sound},
              {"play_mans_left", &interactive_sound_player::play_mans_left},
              {"play_fail", &interactive_sound_player::play_fail},
              {"play_success", &interactive_sound_player::play_success},
              {"play_looser", &interactive_sound_player::play_looser},
              {"play_mission_accomplished", &interactive_sound_player::play_mission_accomplished},
              {"play_open_fire", &interactive_sound_player::play_open_fire},
              {"play_random_military_sound", &interactive_sound_player::play_random_military_sound},
              {"play_request_air_support", &interactive_sound_player::play_request_air_support},
              {"play_under_heavyfire", &interactive_sound_player::play_under_heavyfire},
              {"play_spotted_sound", &interactive_sound_player::play_spotted_sound},
              {"play_generic_mission_fail", &interactive_sound_player::play_generic_mission_fail},
              {"play_wave_sound", &interactive_sound_player::play_wave_sound},
              {"play_youare_notforjob", &interactive_sound_player::play_youare_notforjob},
              {"play_you_spotted", &interactive_sound_player::play_you_spotted},
              {"play_youare_notgood", &interactive_sound_player::play_youare_notgood},
              {"play_dont_waste_bulet", &interactive_sound_player::play_dont_waste_bulet},
              {"play_golden_shot", &interactive_sound_player::play_golden_shot},
              {"play_head_shot", &interactive_sound_player::play_head_shot},
              {"play_kill_em_all", &interactive_sound_player::play_kill_em_all},
              {"play_kill_them_all", &interactive_sound_player::play_kill_them_all},
              {"play_shoot_for_head", &interactive_sound_player::play_shoot_for_head},
              {"play_try_again", &interactive_sound_player::play_try_again},
              {"try_some_othertime", &interactive_sound_player::try_some_othertime},
              {"barrel_shot_sound", &interactive_sound_player::barrel_shot_sound},
              {"play_fire_sound", &interactive_sound_player::play_fire_sound},
              {"heli_destroy_sound_func", &interactive_sound_player::heli_destroy_sound_func})

namespace {
// Read afresh for each sound, so a change of the switch counts from the next call on.
bool muted() {
    return GameManager1::isSoundMute;
}
} // namespace

void interactive_sound_player::on_created() {
    object().set_tag("interactive_sound");
}

void interactive_sound_player::on_first_frame() {
    // Later uses go through audio_player.get() and check for null, so an object without a source
    // stays silent.
    audio_player = object().get<AudioSource>();
}

// Hiding stops the waiting routine, so its line is lost; nothing waits any more, and later lines
// queue again instead of all playing at once.
void interactive_sound_player::on_hidden() {
    is_queued = false;
    queued_clip.reset();
}

// Accepts a null clip and reports false, which lets callers pass on the result of pick without
// checking for an empty list.
bool interactive_sound_player::play(const ClipRef& clip, float volume_scale) const {
    AudioSource* source = audio_player.get();
    if (!source || !clip) return false;
    source->play_one_shot(clip, volume_scale);
    return true;
}

ClipRef interactive_sound_player::pick(const ClipList& list) {
    if (list.empty()) return nullptr;
    // Relies on the whole-number range leaving out its upper bound: for 3 clips the index must be
    // 0, 1 or 2.
    return list[static_cast<size_t>(Random::range(0, static_cast<int>(list.size())))];
}

// A line plays at once when the source is quiet and is held back while it is playing. There is
// room for one waiting line only: a further one that arrives meanwhile is not queued but plays at
// once and becomes current_clip.
void interactive_sound_player::generic_player(const ClipRef& sound_name) {
    if (muted()) return;
    AudioSource* source = audio_player.get();
    if (!source) return;
    // current_clip stays set after its line has ended, so is_playing has to tell whether the
    // source is still busy. The null check also protects the call to length() below.
    if (current_clip && source->is_playing() && !is_queued) {
        is_queued = true;
        queued_clip = sound_name;
        // The whole length of the current line from now, not the time it has left.
        start_routine(play_queued(static_cast<float>(current_clip->length())));
        return;
    }
    current_clip = sound_name;
    play(sound_name, generic_vol);
}

// Waits, then plays the held line. For a 4-second line that has already run for 3 seconds, the
// wait is still 4 seconds, so the next one starts 7 seconds after the first began.
Routine interactive_sound_player::play_queued(float time_to_wait) {
    co_await wait_seconds(time_to_wait);
    // Cleared before the line starts, so that another one arriving while it plays can queue behind
    // it.
    is_queued = false;
    current_clip = queued_clip;
    play(queued_clip, generic_vol);
}

void interactive_sound_player::play_enemy_die_sound() {
    // An empty list makes pick return null, and play then does nothing.
    if (!muted()) play(pick(enemy_die_sound), 5.0f);
}

void interactive_sound_player::play_mans_left(int no) {
    if (muted()) return;
    // `no` is used directly as the index, so with 5 entries 0 to 4 are valid. A number outside the
    // list or an empty slot is logged and nothing plays. The test for a negative number must come
    // before the cast to size_t, which would turn it into a huge index.
    if (no < 0 || no >= static_cast<int>(mans_left.size()) || !mans_left[static_cast<size_t>(no)]) {
        log_info("check mans left array! there is a problem");
        return;
    }
    play(mans_left[static_cast<size_t>(no)], generic_vol);
}

void interactive_sound_player::play_fail() {
    if (!muted()) play(fail_music, 1.0f);
}

void interactive_sound_player::play_success() {
    if (!muted()) play(success_music, 1.0f);
}

void interactive_sound_player::play_looser() {
    if (!muted()) play(looser, 1.0f);
}

void interactive_sound_player::play_mission_accomplished() {
    if (!muted()) play(pick(mission_accom), 5.0f);
}

void interactive_sound_player::play_open_fire() {
    // Needs no mute check of its own, since generic_player makes it; the same goes for the other
    // methods that only call generic_player.
    generic_player(open_fire);
}

void interactive_sound_player::play_random_military_sound() {
    if (!muted()) play(random_military_sound, 1.0f);
}

void interactive_sound_player::play_request_air_support() {
    if (!muted()) play(request_air_support, 1.0f);
}

void interactive_sound_player::play_under_heavyfire() {
    if (muted()) return;
    generic_player(you_not_forjob);
    play(under_heavy_fire, 1.0f);
}

void interactive_sound_player::play_spotted_sound() {
    if (muted()) return;
    generic_player(spotted_sound);
    play(spotted_sound, 1.0f);
}

void interactive_sound_player::play_generic_mission_fail() {
    if (!muted()) play(pick(generic_mission_fail), 2.0f);
}

void interactive_sound_player::play_wave_sound() {
    if (!muted()) play(pick(wave_sounds), 2.0f);
}

void interactive_sound_player::play_youare_notforjob() {
    generic_player(you_not_forjob);
}

void interactive_sound_player::play_you_spotted() {
    if (!muted()) play(pick(you_are_spotted), 2.0f);
}

void interactive_sound_player::play_youare_notgood() {
    generic_player(you_are_notgood);
}

void interactive_sound_player::play_dont_waste_bulet() {
    if (!muted()) play(pick(dont_waste_bullet), 2.0f);
}

void interactive_sound_player::play_golden_shot() {
    if (muted()) return;
    const AudioSource* source = audio_player.get();
    // Dropped, not queued, when the source is busy, so this line does not talk over another sound.
    if (source && !source->is_playing()) play(pick(golden_bullet), 2.0f);
}

void interactive_sound_player::play_head_shot() {
    if (!muted()) play(head_shot, 1.0f);
}

void interactive_sound_player::play_kill_em_all() {
    if (!muted()) play(pick(kill_them_all), 2.0f);
}

void interactive_sound_player::play_kill_them_all() {
    // Draws from the same list as play_kill_em_all, so a change to that list affects both.
    if (!muted()) play(pick(kill_them_all), 2.0f);
}

void interactive_sound_player::play_shoot_for_head() {
    generic_player(shoot_for_head);
}

void interactive_sound_player::play_try_again() {
    generic_player(try_again);
}

void interactive_sound_player::try_some_othertime() {
    generic_player(try_some_time);
}

void interactive_sound_player::barrel_shot_sound() {
    if (!muted()) play(barrel_blast, 1.0f);
}

void interactive_sound_player::play_fire_sound() {
    if (muted()) return;
    const float scale = Random::range(0.01f, 0.5f);
    // Plays for one outcome of the draw only: if the range gives 0, 1 or 2, about one call in
    // three is heard. The volume scale, between 0.01 and 0.5, is drawn beforehand even when
    // nothing plays.
    if (Random::range(0, 3) == 0) play(fire_sound, scale);
}

void interactive_sound_player::heli_destroy_sound_func() {
    if (!muted()) play(heli_destroy_sound, 3.0f);
}

} // namespace th
