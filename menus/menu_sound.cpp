/*
 * Drops the message silently when there is no engine or main camera, so callers need no checks.
 */
#include "menus/menu_sound.h"

#include "platform/app/camera.h"
#include "platform/core/engine.h"

namespace th {

void send_to_main_camera(std::string_view name) {
    if (!Engine::exists()) return;
    if (Camera* camera = Camera::main()) Engine::current().send_message(camera->object(), name);
}

} // namespace th
