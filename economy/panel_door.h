#pragma once
// A button's way into a panel that has no opening operation of its own (the weapon shop, the
// gift crate, the coin packs over the level's store): it shows `to`, hides `from` when set, and
// tells `to` to return to `back` (to `from` when `back` is not set).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class panel_door : public Behaviour {
    TH_BEHAVIOUR(panel_door)
  public:
    ObjectHandle from;
    ObjectHandle to;
    /// The panel `to` returns to, when it is not `from` (a panel that stays visible under it).
    ObjectHandle back;

    /// Shows `to` over `from`.
    void open();
};

} // namespace th
