#pragma once
// Detaches its object from its parent at its first frame, keeping its place in the world. The
// twin `disbale_parent` does the same (despite its name it hides nothing).
#include "platform/core/behaviour.h"

namespace th {

class remove_parent : public Behaviour {
    TH_BEHAVIOUR(remove_parent)
  protected:
    void on_first_frame() override;
};

class disbale_parent : public Behaviour {
    TH_BEHAVIOUR(disbale_parent)
  protected:
    void on_first_frame() override;
};

} // namespace th
