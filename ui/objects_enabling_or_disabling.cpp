#include "ui/objects_enabling_or_disabling.h"

#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(ObjectsEnablingOrDisabling)

namespace {
void set(ObjectHandle& h, bool active) {
    if (SceneObject* o = h.get()) o->set_active(active);
}
/// Shows (or hides) each entry that is not already shown (or hidden) in the hierarchy.
void set_all(std::vector<ObjectHandle>& list, bool active) {
    for (ObjectHandle& h : list)
        if (SceneObject* o = h.get())
            if (o->active_in_hierarchy() != active) o->set_active(active);
}
} // namespace

void ObjectsEnablingOrDisabling::on_shown() {
    apply(true);
}

void ObjectsEnablingOrDisabling::on_hidden() {
    if (NeedOnDisable) apply(false);
}

void ObjectsEnablingOrDisabling::apply(bool shown) {
    set(EnableWithThis, shown);
    set(DisableWithThis, !shown);
    set_all(EnableWithThisMultiple, shown);
    set_all(DisableWithThisMultiple, !shown);
}

} // namespace th
