/*
 * Activates the listed objects on "OnThem" and skips handles that resolve to nothing.
 */
#include "level/scifi_crate.h"

#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(ScifiCrate, {"OnThem", &ScifiCrate::OnThem})

void ScifiCrate::OnThem() {
    for (ObjectHandle& h : objs)
        if (SceneObject* o = h.get()) o->set_active(true);
}

} // namespace th
