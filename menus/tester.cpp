/*
 * Plays a fixed sequence of health values to a bar: the first frame starts the routine, and each
 * step goes through send.
 */
#include "menus/tester.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(tester, {"first_time", &tester::first_time})

void tester::on_first_frame() {
    start_routine("first_time");
}

void tester::send(int value) {
    // The value is kept even when no bar is set.
    health = value;
    if (SceneObject* bar = health_bar_obj.get())
        object().engine().send_message(*bar, "change_health", value);
}

Routine tester::first_time() {
    // Each wait counts from the step before, so the sends fall at about 2, 5 and 10 seconds.
    co_await wait_seconds(2.0f);
    send(70);
    log_info("called 1");
    co_await wait_seconds(3.0f);
    send(35);
    log_info("called 2");
    co_await wait_seconds(5.0f);
    send(0);
    log_info("called 3");
}

} // namespace th
