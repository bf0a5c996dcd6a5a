#pragma once
// Stands in for an overlay panel whose own controller comes with a later part of the game (the
// item store, the coin packs, the reward and rate panels): it remembers the panel it covers, as
// told by "set_prev_panel", and its back button shows that panel again and hides itself. The
// item store's tab is kept in `active_panel_no` as the real store will keep it.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class PlaceholderPanel : public Behaviour {
    TH_BEHAVIOUR(PlaceholderPanel)
  public:
    /// The panel to show again on back; set in the scene or through "set_prev_panel".
    ObjectHandle prev_panel;
    /// The tab the store opens on.
    int active_panel_no = 0;

    /// Remembers `obj` as the panel to return to.
    void set_prev_panel(SceneObject* obj);
    /// Shows the remembered panel, hides this one, and asks for the back sound.
    void back_pressed();
};

} // namespace th
