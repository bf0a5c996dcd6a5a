#pragma once
// An advertisement label that shows only at ad-setting level 2 and above.
#include "platform/core/behaviour.h"

namespace th {

class AdLabel : public Behaviour {
    TH_BEHAVIOUR(AdLabel)
  protected:
    void on_created() override { check(); }
    void on_shown() override { check(); }
    void on_first_frame() override { check(); }

  private:
    void check();
};

} // namespace th
