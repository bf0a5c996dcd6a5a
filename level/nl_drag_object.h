#pragma once
// A desktop debugging aid: with the left Alt key held, the right mouse button picks up the physics
// body under the pointer and carries it at its distance from the camera until the button is let
// go; meanwhile the "Horizontal" and "Vertical" axes turn it (100 degrees per second per unit).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_handler.h"

#include <glm/glm.hpp>

namespace th {

class RigidBody;

class Nl_DragObject : public Behaviour, public PointerHandler {
    TH_BEHAVIOUR(Nl_DragObject)
  public:
    Handle<RigidBody> rigidboy;
    bool isTaken = false;
    float distanceZ = 0.0f;
    glm::vec3 offset{0.0f};

    uint8_t pointer_interest() const override { return over; }
    void on_pointer_entered(const PointerEvent&) override { hovered_ = true; }
    void on_pointer_exited(const PointerEvent&) override { hovered_ = false; }

  protected:
    void on_created() override;
    void on_frame() override;

  private:
    glm::vec3 point_under_mouse() const;
    bool hovered_ = false;
};

} // namespace th
