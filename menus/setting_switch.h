#pragma once
// An on/off setting's button: each press flips the setting saved under `key` (int 0/1) and the
// button shows its "On" or "Off" face; what follows the setting reads the saved value.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>

namespace th {

class SettingSwitch : public Behaviour {
    TH_BEHAVIOUR(SettingSwitch)
  public:
    // Set in the scene.
    std::string key;
    /// The setting when it was never saved.
    bool default_on = false;
    ObjectHandle on_face;
    ObjectHandle off_face;

    /// The setting now.
    bool on() const;
    /// Flips the setting and saves it.
    void toggle();

  protected:
    void on_shown() override { show(); }

  private:
    void show();
};

} // namespace th
