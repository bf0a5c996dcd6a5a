#pragma once
// Moves and turns the player, on the player's object (with its rigid body and body collider).
//
// Moving: the joystick's vector (x right, y forward, length up to 1) when it is pushed, else the
// axes "Horizontal" and "Vertical" of the keys (space jumps, C crouches); `walkSpeed` metres per
// second at full push, `crouchSpeedFactor` of it while crouching. The walk is along the ground in
// the direction the player faces; gravity and the rigid body's push out of walls and the ground do
// the rest. Jumping needs the feet on the ground; crouching toggles, and a jump stands the player
// up. Looking: yaw turns the player's object, pitch the camera (held within `maxPitch` up or down);
// a look delta in pixels turns `lookDegreesPerPixel` × `sensitivity` degrees per pixel. A weapon's
// kick turns the view too, and stays until the player pulls it back.
// A dead player stands still and the view sinks to the ground.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

namespace th {

class FPSPlayer;

class FPSRigidBodyWalker : public Behaviour {
    TH_BEHAVIOUR(FPSRigidBodyWalker)
  public:
    /// Metres per second at full push (the speed setting sets it).
    float walkSpeed = 6.0f;
    float crouchSpeedFactor = 0.5f;
    /// Upward speed (m/s) at the start of a jump.
    float jumpSpeed = 5.0f;
    /// Height of the eyes (the camera) above the feet, standing and crouching.
    float standingEyeHeight = 1.6f;
    float crouchingEyeHeight = 1.0f;
    /// Metres per second at which the eyes go up or down when crouching or standing.
    float eyeSpeed = 4.0f;
    /// Looking up and down is reversed (the invert-look setting).
    bool invertLook = false;
    /// Look speed multiplier (the sensitivity setting).
    float sensitivity = 1.0f;
    float lookDegreesPerPixel = 0.15f;
    /// Greatest pitch (degrees) up or down.
    float maxPitch = 80.0f;
    /// The camera: pitch turns it, crouching lowers it.
    ObjectHandle cameraObject;

    /// Sets the joystick's vector (x right, y forward); (0, 0) when let go.
    void set_move_input(const glm::vec2& stick);
    /// Turns the view by a look delta in pixels (x right, y up).
    void look(const glm::vec2& pixels);
    /// Turns the view by `degrees` (x right, y up) whatever the look settings: a weapon's kick.
    void kick(const glm::vec2& degrees);
    /// Jumps if the feet are on the ground (a crouching player stands up instead).
    void Jump();
    /// Crouches, or stands up when crouching.
    void Crouch();

    bool crouching() const { return crouching_; }
    /// True when the feet are on the ground.
    bool grounded() const;
    /// Pitch of the view, degrees up.
    float pitch() const { return pitch_; }

  protected:
    void on_first_frame() override;
    void on_frame() override;

  private:
    glm::vec2 move_vector() const;
    void move(const glm::vec2& input, float dt);
    void place_eyes(float dt);
    void turn(const glm::vec2& degrees);

    Handle<FPSPlayer> player_;
    glm::vec2 stick_{0.0f};
    float pitch_ = 0.0f;
    bool crouching_ = false;
};

} // namespace th
