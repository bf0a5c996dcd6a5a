/*
 * The flag is static, so all instances share it: the first creation sets it and later ones find it
 * set.
 */
#include "ui/infinite_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(infinite_object)

void infinite_object::on_created() {
    if (!objCreated) {
        objCreated = true;
        object().engine().keep_across_loads(object());
    } else {
        object().engine().destroy(object());
    }
}

} // namespace th
