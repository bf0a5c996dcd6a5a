#pragma once
// A settings row that flips one sound option (`SoundOptions`): headphones on or off, or the sound
// quality high or low. Its caption says the option's state ("HEADPHONES: ON", "SOUND QUALITY:
// LOW") each time it is shown and after each press; a press clicks like every button.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class TextLabel;

class SoundOptionButton : public Behaviour {
    TH_BEHAVIOUR(SoundOptionButton)
  public:
    enum class Option { headphones, quality };
    // Set in the scene.
    Option option = Option::headphones;
    Handle<TextLabel> caption;

    /// Flips the option, saves it and hands it on (the button's binding).
    void toggle();
    /// The caption for the option's saved state.
    std::string caption_text() const;

  protected:
    void on_shown() override;

  private:
    void refresh();
};

} // namespace th
