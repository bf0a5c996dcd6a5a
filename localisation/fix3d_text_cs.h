#pragma once
// Fixed Arabic text on a 3D text mesh: at its first frame the mesh on the same object takes
// `text` shaped for display, with or without its vowel marks and with Arabic-Indic or Western
// digits.
#include "platform/core/behaviour.h"

#include <string>

namespace th {

class Fix3dTextCS : public Behaviour {
    TH_BEHAVIOUR(Fix3dTextCS)
  public:
    // Set in the scene.
    /// The Arabic text to show, in reading order.
    std::string text;
    /// Keep the vowel marks.
    bool tashkeel = true;
    /// Write digits as Arabic-Indic digits.
    bool hinduNumbers = true;

  protected:
    void on_first_frame() override;
};

} // namespace th
