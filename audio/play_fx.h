#pragma once
// The menu and HUD sound effects, on the main camera of every scene next to its audio source.
// Screens ask for them with an engine message to the main camera ("Click", "play_back_sound",
// "LockButton", ...). Each plays one clip as a one-shot at a fixed volume scale, unless the
// effects are switched off and their global volume is 0: only both together silence them.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

#include <vector>

namespace th {

class play_fx : public Behaviour {
    TH_BEHAVIOUR(play_fx)
  public:
    // Set in the scene.
    ClipRef click;
    ClipRef back_btn;
    ClipRef buy_btn;
    ClipRef upgrade_btn;
    ClipRef weapon_equip_btn;
    ClipRef medic_sound;
    ClipRef request_air_strike;
    ClipRef open_fire;
    ClipRef mission_accomplish;
    ClipRef under_heavy_fire;
    std::vector<ClipRef> player_killed;
    ClipRef play_sound;
    ClipRef Lock;

    /// The button click.
    void Click();
    /// A locked level or item was pressed.
    void LockButton();
    /// A back button.
    void play_back_sound();
    void play_buy_sound();
    void play_upgrade_sound();
    void play_equip_sound();
    void play_medic_sound();
    /// The play button.
    void play_btn_pressed();
    void play_request_air_strike();
    void play_open_fire_sound();
    void play_mission_accomplish_sound();
    void play_under_heavy_fire();
    /// One entry of `player_killed`, drawn from the whole list.
    void play_player_killed_sound();
    /// The click, for callers that name it so.
    void play_click_sound();

    /// True when the UI sounds may play: the effects volume is above 0 or the effects are on.
    static bool sounds_allowed();

  private:
    void play(const ClipRef& clip, float volume_scale) const;
};

} // namespace th
