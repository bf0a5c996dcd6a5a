/*
 * Each appearance queues a delayed call to disable by the name registered in TH_OPERATIONS.
 */
#include "ui/diable_after.h"

#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(diable_after, {"disable", &diable_after::disable})

void diable_after::on_shown() {
    invoke("disable", disable_after);
}

void diable_after::disable() {
    object().set_active(false);
}

} // namespace th
