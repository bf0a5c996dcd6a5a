#pragma once
// Components that react to pointers (fingers and the mouse) on their object: UI controls, and
// behaviours of the game on UI elements or on objects with colliders. The pointer dispatcher
// finds the handlers by walking up from the object under the pointer to the first object with a
// handler of the right interest, and sends each handler on that object the event. A handler that
// is a behaviour gets events only while it is enabled and its object is active in the hierarchy.
#include "platform/input/mouse_button.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace th {

class SceneObject;

struct PointerEvent {
    /// The pointer id of the mouse; touches use their own ids (0 and up).
    static constexpr int mouse = -1;

    int pointer_id = mouse;
    /// Screen pixels from the bottom-left corner.
    glm::vec2 position{0.0f};
    /// Movement since the previous frame.
    glm::vec2 delta{0.0f};
    /// Where the pointer went down.
    glm::vec2 press_position{0.0f};
    MouseButton button = MouseButton::left;
    /// The object under the pointer now (a UI element or an object with a collider), or null.
    SceneObject* over = nullptr;
    /// Where a ray from the main camera met the collider of `over` (pointers over colliders only).
    glm::vec3 world_point{0.0f};
};

class PointerHandler {
  public:
    /// What a handler listens to; the dispatcher picks the nearest object with that interest.
    enum Interest : uint8_t {
        press = 1, ///< pressed, released and clicked
        drag = 2,  ///< drag began, dragged, drag ended
        over = 4,  ///< entered, exited
    };

    virtual ~PointerHandler() = default;
    /// Which events this handler takes (a mask of Interest).
    virtual uint8_t pointer_interest() const = 0;
    /// False while the handler should be passed over (a disabled control).
    virtual bool takes_pointer() const { return true; }

    /// A pointer went down over the object.
    virtual void on_pointer_pressed(const PointerEvent&) {}
    /// The pointer that went down over the object came up (wherever it is now).
    virtual void on_pointer_released(const PointerEvent&) {}
    /// The pointer came up over the object it went down on, and no drag of another object took it.
    virtual void on_pointer_clicked(const PointerEvent&) {}
    /// The pressed pointer moved past the drag threshold.
    virtual void on_drag_began(const PointerEvent&) {}
    /// The dragging pointer moved this frame.
    virtual void on_pointer_dragged(const PointerEvent&) {}
    /// The dragging pointer came up.
    virtual void on_drag_ended(const PointerEvent&) {}
    /// A pointer came over the object.
    virtual void on_pointer_entered(const PointerEvent&) {}
    /// A pointer left the object (or lifted off it).
    virtual void on_pointer_exited(const PointerEvent&) {}
};

} // namespace th
