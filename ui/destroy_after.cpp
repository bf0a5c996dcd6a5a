/*
 * The first frame starts a coroutine that waits, then asks the engine to destroy the object that
 * owns it.
 */
#include "ui/destroy_after.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(destroy_after)

void destroy_after::on_first_frame() {
    start_routine(destroy_later());
}

Routine destroy_after::destroy_later() {
    co_await wait_seconds(static_cast<float>(destroy_time));
    object().engine().destroy(object());
}

} // namespace th
