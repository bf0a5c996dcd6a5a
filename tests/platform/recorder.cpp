/*
 * Lists the operations of Recorder by string name, from "poke" to "take_object", and gives Idle an
 * empty list.
 */
#include "engine_fixture.h"

namespace th::testing {
TH_OPERATIONS(Recorder, {"poke", &Recorder::poke}, {"take_int", &Recorder::take_int},
              {"take_float", &Recorder::take_float}, {"take_string", &Recorder::take_string},
              {"take_bool", &Recorder::take_bool}, {"take_object", &Recorder::take_object})
TH_OPERATIONS(Idle)
} // namespace th::testing
