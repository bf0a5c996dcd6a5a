/*
 * Two separately registered types share one behaviour: a single detach at the first frame, nothing
 * per frame.
 */
#include "ui/remove_parent.h"

#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(remove_parent)
TH_OPERATIONS(disbale_parent)

void remove_parent::on_first_frame() {
    object().set_parent(nullptr, true);
}

void disbale_parent::on_first_frame() {
    object().set_parent(nullptr, true);
}

} // namespace th
