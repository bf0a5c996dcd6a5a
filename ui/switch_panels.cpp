/*
 * Subscribes at creation to the toggle on its object and passes each change to OnToggleClick,
 * which is also registered under its own name.
 */
#include "ui/switch_panels.h"

#include "platform/core/scene_object.h"
#include "platform/ui/toggle.h"

namespace th {

TH_OPERATIONS(SwitchPanels, {"OnToggleClick", &SwitchPanels::OnToggleClick})

void SwitchPanels::on_created() {
    if (Toggle* t = object().get<Toggle>())
        t->on_value_changed.add(*this, [this](bool on) { OnToggleClick(on); });
}

void SwitchPanels::OnToggleClick(bool isActive) {
    // Either panel may be unset; the other still switches.
    if (SceneObject* m = Menu.get()) m->set_active(isActive);
    if (SceneObject* p = Panel.get()) p->set_active(!isActive);
}

} // namespace th
