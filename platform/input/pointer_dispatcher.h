#pragma once
// Sends pointer events to the handlers under the fingers and the mouse, at the start of every
// frame (after the frame's input is applied, before any first frame or every-frame step).
//
// Each pointer is hit-tested against the UI first: the top-most element under it whose graphic is
// enabled and a pointer target, on canvases active in the hierarchy. A pointer over no such
// element is cast into the world from the main camera, and hits the object of the nearest
// collider (layers in `collider_mask`, up to the camera's far clip). From the object hit, events
// go to the nearest object (it or a parent) with a handler of the right interest:
// - over: entered when that object changes, exited when the pointer leaves it or lifts;
// - press: pressed as the pointer goes down, released as it comes up (to the pressed object,
//   wherever the pointer is then), clicked when it comes up over the same object it went down on;
// - drag: once the pressed pointer has moved `drag_threshold` pixels from where it went down,
//   drag began, then dragged on every frame it moves, and drag ended as it comes up. A drag taken
//   by another object than the pressed one (a strip behind a button) means no click.
// A cancelled touch is released without a click. Touches are pointers by their ids; the mouse
// (its left button) is pointer PointerEvent::mouse unless it stands in for touch 0.
#include "platform/core/handle.h"
#include "platform/input/frame_start_hook.h"
#include "platform/input/pointer_handler.h"
#include "platform/physics/physics.h"

#include <glm/glm.hpp>

#include <vector>

namespace th {

class Engine;

class PointerDispatcher {
  public:
    /// Dispatches at the start of every frame of `engine` from its next frame on.
    explicit PointerDispatcher(Engine& engine);
    PointerDispatcher(const PointerDispatcher&) = delete;
    PointerDispatcher& operator=(const PointerDispatcher&) = delete;

    /// Pixels a pressed pointer moves before a drag begins.
    float drag_threshold = 10.0f;
    /// Whether pointers that miss the UI are cast against colliders.
    bool hit_colliders = true;
    /// The collider layers pointers can hit.
    LayerMask collider_mask = Physics::all_layers;

    /// The object found under a pointer at its last dispatch, or null.
    SceneObject* over(int pointer_id) const;
    /// Dispatches this frame's pointers now (the frame hook calls it; a second call in the same
    /// frame does nothing).
    void dispatch();

  private:
    struct Pointer {
        int id = 0;
        bool seen = false;
        ObjectHandle last_hit;
        ObjectHandle over;
        bool down = false;
        ObjectHandle press_hit;
        ObjectHandle pressed;
        ObjectHandle dragged;
        bool dragging = false;
        bool may_click = false;
        glm::vec2 press_position{0.0f};
    };
    struct Sample {
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 delta{0.0f};
        bool went_down = false;
        bool came_up = false;
        bool cancelled = false;
        bool lifts = false; // a finger: it is gone once it comes up
    };
    struct Hit {
        SceneObject* object = nullptr;
        glm::vec3 world_point{0.0f};
    };
    Pointer& pointer(int id);
    Hit hit_world(glm::vec2 screen_point) const;
    void handle(Pointer& p, const Sample& s, const Hit& hit);
    void finish(Pointer& p, const PointerEvent& e, bool cancelled, SceneObject* hit);

    std::vector<Pointer> pointers_;
    int64_t dispatched_frame_ = -1;
    Engine* engine_;
    FrameStartHook hook_;
};

} // namespace th
