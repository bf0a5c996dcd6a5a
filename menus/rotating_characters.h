#pragma once
// A character model the player turns by dragging across it: every drag frame that moves
// sideways turns it 10 degrees about its own vertical axis (a drag to the right turns it one
// way, to the left the other), however far the pointer moved.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_handler.h"

#include <glm/glm.hpp>

namespace th {

class RotatingCharacters : public Behaviour, public PointerHandler {
    TH_BEHAVIOUR(RotatingCharacters)
  public:
    /// Degrees per drag frame.
    static constexpr float step_degrees = 10.0f;

    // Set in the scene.
    /// The model to turn.
    ObjectHandle Character;

    // Run-time.
    /// Pointer position at the press or the last turn.
    glm::vec3 LastMousePos{0.0f};

    /// Turns the model by -10 degrees.
    void RotateLeft();
    /// Turns the model by +10 degrees.
    void RotateRight();

    uint8_t pointer_interest() const override { return press | drag; }
    void on_pointer_pressed(const PointerEvent& e) override;
    void on_pointer_dragged(const PointerEvent& e) override;

  private:
    void turn(float degrees);
};

} // namespace th
