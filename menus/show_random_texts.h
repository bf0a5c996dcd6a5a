#pragma once
// A label that shows one tip drawn at random from its list when it starts, in the chosen
// language: the tips are keys of the string tables.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>
#include <vector>

namespace th {

class TextLabel;

class show_random_texts : public Behaviour {
    TH_BEHAVIOUR(show_random_texts)
  public:
    // Set in the scene.
    std::vector<std::string> texts;
    /// Where the tip shows; the label on this object when it has one.
    Handle<TextLabel> my_text;

    // Run-time.
    /// Index of the tip shown.
    int random_number = 0;

  protected:
    void on_first_frame() override;
};

} // namespace th
