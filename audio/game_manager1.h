#pragma once
// The run's audio switches and volumes, read by every screen without touching the saved state,
// and the main menu's one-shot request to open the level selection. Each GameManager1 that is
// created loads the two mutes from the saved state; the volumes start at 0 in every run and take
// a value only from the first-run pass or from a volume slider.
#include "platform/core/behaviour.h"

namespace th {

class GameManager1 : public Behaviour {
    TH_BEHAVIOUR(GameManager1)
  public:
    /// Music is switched off.
    static bool isMusicMute;
    /// Effects are switched off; the voice cues and the sound-timed pop-up obey it.
    static bool isSoundMute;
    /// Music volume 0 to 1 as last set by the music slider.
    static float music_volume;
    /// Effects volume 0 to 1 as last set by the effects slider.
    static float sound_volume;
    /// Set by the level's next button so that the main menu opens the level selection; the main
    /// menu clears it.
    static bool make_weapon_selection;

    /// Loads `isMusicMute` and `isSoundMute` from "Music" and "Sound" ("yes" means off).
    static void load_mutes();

  protected:
    void on_created() override;
};

} // namespace th
