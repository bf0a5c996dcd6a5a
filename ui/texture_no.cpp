/*
 * Passes the number on as it comes, leaving the range check to the receiver; an empty handle sends
 * nothing.
 */
#include "ui/texture_no.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(texture_no, {"texture_is", &texture_no::texture_is})

void texture_no::texture_is(int no) {
    if (SceneObject* o = obj.get()) object().engine().send_message(*o, "change_tex", Arg(no));
}

} // namespace th
