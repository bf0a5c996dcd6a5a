#pragma once
// Shows the chosen weapon's zoom level on a label at its first frame: ten times the level
// followed by "X" (level 3 reads "30X").
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class TextLabel;

class test : public Behaviour {
    TH_BEHAVIOUR(test)
  public:
    Handle<TextLabel> zoom_level_text;

  protected:
    void on_first_frame() override;
};

} // namespace th
