#pragma once
// An on/off button of the settings panel: shows the on or the off state of the music or effects
// switch as the saved state has it ("Music" or "Sound" = "yes" means off), and, after the main
// menu has flipped a switch, brings the channel's volume key in line (off writes 0, on writes 1).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/sprite.h"

namespace th {

class sprite_switch : public Behaviour {
    TH_BEHAVIOUR(sprite_switch)
  public:
    // Set in the scene.
    /// Pictures for the button's own image in the on and the off state.
    Sprite OnBg;
    Sprite OffBg;
    /// Objects shown in the on and the off state.
    ObjectHandle on;
    ObjectHandle off;
    /// The music button when set, the effects button when clear.
    bool isMusic = false;

    /// Shows the music switch's state and writes "music_value" = 0 when it is off, 1 when on.
    void sprite_swap();
    /// Shows the effects switch's state and writes "sound_value" = 0 when it is off, 1 when on.
    void sprite_swap2();

  protected:
    void on_created() override;
    void on_shown() override;

  private:
    /// Shows the state that `mute_value` ("yes" = off) stands for; true when it is off.
    bool show(const std::string& mute_value);
};

} // namespace th
