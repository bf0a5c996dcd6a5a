#pragma once
// Two panels switched by the toggle on its own object: on shows `Menu` and hides `Panel`, off the
// other way round.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class SwitchPanels : public Behaviour {
    TH_BEHAVIOUR(SwitchPanels)
  public:
    ObjectHandle Menu;
    ObjectHandle Panel;

    /// Shows `Menu` and hides `Panel` when `isActive`, the reverse otherwise.
    void OnToggleClick(bool isActive);

  protected:
    void on_created() override;
};

} // namespace th
