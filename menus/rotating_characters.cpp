/*
 * A press records a reference point; each drag event compares its x with that point, turns by the
 * sign of the difference and moves the point along, so reversing the drag reverses the turn at
 * once.
 */
#include "menus/rotating_characters.h"

#include "platform/core/scene_object.h"

#include <glm/gtc/quaternion.hpp>

namespace th {

TH_OPERATIONS(RotatingCharacters, {"RotateLeft", &RotatingCharacters::RotateLeft},
              {"RotateRight", &RotatingCharacters::RotateRight})

void RotatingCharacters::on_pointer_pressed(const PointerEvent& e) {
    LastMousePos = glm::vec3(e.position, 0.0f);
}

void RotatingCharacters::on_pointer_dragged(const PointerEvent& e) {
    // Moving from x = 200 to 215 gives -15, which calls `RotateLeft` for one step of -10 degrees.
    const float d = LastMousePos.x - e.position.x;
    if (d < 0.0f)
        RotateLeft();
    else if (d > 0.0f)
        RotateRight();
    else
        return;
    LastMousePos = glm::vec3(e.position, 0.0f);
}

void RotatingCharacters::RotateLeft() {
    turn(-step_degrees);
}

void RotatingCharacters::RotateRight() {
    turn(step_degrees);
}

void RotatingCharacters::turn(float degrees) {
    if (SceneObject* model = Character.get()) {
        Transform& t = model->transform();
        // Multiplying on the right turns the model about its own axis even when it is tilted; the
        // reverse order would use its parent's vertical.
        t.set_local_rotation(t.local_rotation() *
                             glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    }
}

} // namespace th
