/*
 * Plays interface sounds on the audio source of its own object. Each public method only chooses a
 * clip and a fixed volume scale; the shared play() then applies the mute rule and drops the
 * request if the clip or the source is absent.
 */
#include "audio/play_fx.h"

#include "audio/game_manager1.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"

namespace th {

// Callers reach the methods through these strings, so renaming one here silences its senders.
TH_OPERATIONS(play_fx, {"Click", &play_fx::Click}, {"LockButton", &play_fx::LockButton},
              {"play_back_sound", &play_fx::play_back_sound},
              {"play_buy_sound", &play_fx::play_buy_sound},
              {"play_upgrade_sound", &play_fx::play_upgrade_sound},
              {"play_equip_sound", &play_fx::play_equip_sound},
              {"play_medic_sound", &play_fx::play_medic_sound},
              {"play_btn_pressed", &play_fx::play_btn_pressed},
              {"play_request_air_strike", &play_fx::play_request_air_strike},
              {"play_open_fire_sound", &play_fx::play_open_fire_sound},
              {"play_mission_accomplish_sound", &play_fx::play_mission_accomplish_sound},
              {"play_under_heavy_fire", &play_fx::play_under_heavy_fire},
              {"play_player_killed_sound", &play_fx::play_player_killed_sound},
              {"play_click_sound", &play_fx::play_click_sound})

// Switched off with the volume still above 0 (a slider was shown earlier in the run) lets the
// sounds through; this is how the game has always behaved.
bool play_fx::sounds_allowed() {
    // Volume 0 with the effects on still returns true, as does volume 0.5 with them off; only
    // volume 0 with them off gives false.
    return GameManager1::sound_volume > 0.0f || !GameManager1::isSoundMute;
}

void play_fx::play(const ClipRef& clip, float volume_scale) const {
    if (!sounds_allowed() || !clip) return;
    // Fetched on each call, so an object without a source simply stays quiet.
    if (AudioSource* source = object().get<AudioSource>())
        source->play_one_shot(clip, volume_scale);
}

void play_fx::Click() {
    play(click, 1.0f);
}
void play_fx::LockButton() {
    play(Lock, 1.0f);
}
void play_fx::play_back_sound() {
    play(back_btn, 0.8f);
}
void play_fx::play_buy_sound() {
    play(buy_btn, 0.8f);
}
void play_fx::play_upgrade_sound() {
    play(upgrade_btn, 0.8f);
}
void play_fx::play_equip_sound() {
    play(weapon_equip_btn, 0.8f);
}
void play_fx::play_medic_sound() {
    play(medic_sound, 0.3f);
}
void play_fx::play_btn_pressed() {
    play(play_sound, 0.3f);
}
void play_fx::play_request_air_strike() {
    play(request_air_strike, 1.0f);
}
void play_fx::play_open_fire_sound() {
    play(open_fire, 1.0f);
}
void play_fx::play_mission_accomplish_sound() {
    play(mission_accomplish, 1.0f);
}
void play_fx::play_under_heavy_fire() {
    play(under_heavy_fire, 1.0f);
}
void play_fx::play_click_sound() {
    play(click, 1.0f);
}

void play_fx::play_player_killed_sound() {
    // The empty test must precede the draw, since an empty list has no entry to index. The mute is
    // asked here as well as in play(), which spares the draw when nothing would sound.
    if (!sounds_allowed() || player_killed.empty()) return;
    play(player_killed[static_cast<size_t>(
             Random::range(0, static_cast<int>(player_killed.size())))],
         1.0f);
}

} // namespace th
