#pragma once
// Hides an ad-related control: a remove-ads button once ads are removed, any other one while the
// ad-setting level is 0. It never shows the control again.
#include "platform/core/behaviour.h"

namespace th {

class can_enable : public Behaviour {
    TH_BEHAVIOUR(can_enable)
  public:
    /// A remove-ads button (else a control gated by the ad-setting level).
    bool is_remove_button = false;

    /// Button handler: hides the object when ads are removed.
    void disable_obj();

  protected:
    void on_shown() override { check(); }
    void on_first_frame() override { check(); }

  private:
    void check();
};

} // namespace th
