/*
 * Turns stick, key and look input into the player's motion. Each frame on_frame handles the jump
 * and crouch keys first, then the walk, then the eye height, so a crouch pressed this frame
 * already slows the step and starts lowering the eyes. look and kick act at once through turn,
 * outside that order. The checks for a dead player go through the handle that on_first_frame
 * fills; until then he counts as alive.
 */
#include "platform/kit/fps_rigid_body_walker.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/kit_layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(FPSRigidBodyWalker, {"Jump", &FPSRigidBodyWalker::Jump},
              {"Crouch", &FPSRigidBodyWalker::Crouch})

namespace {
/// Eye height of a dead player.
constexpr float dead_eye_height = 0.3f;
/// Feet this close above a surface stand on it.
constexpr float foot_reach = 0.15f;
} // namespace

void FPSRigidBodyWalker::on_first_frame() {
    player_ = object().get<FPSPlayer>();
}

void FPSRigidBodyWalker::set_move_input(const glm::vec2& stick) {
    // One bad component drops the whole vector, because a NaN let through here would end up in the
    // body's velocity.
    stick_ = std::isfinite(stick.x) && std::isfinite(stick.y) ? stick : glm::vec2(0.0f);
}

void FPSRigidBodyWalker::look(const glm::vec2& pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    const float scale = lookDegreesPerPixel * sensitivity;
    turn({pixels.x * scale, (invertLook ? -pixels.y : pixels.y) * scale});
}

void FPSRigidBodyWalker::kick(const glm::vec2& degrees) {
    if (std::isfinite(degrees.x) && std::isfinite(degrees.y)) turn(degrees);
}

void FPSRigidBodyWalker::turn(const glm::vec2& degrees) {
    if (const FPSPlayer* p = player_.get(); p && p->dead()) return;
    if (degrees.x != 0.0f)
        transform().set_rotation(glm::angleAxis(glm::radians(degrees.x), glm::vec3(0, 1, 0)) *
                                 transform().rotation());
    pitch_ = std::clamp(pitch_ + degrees.y, -maxPitch, maxPitch);
    // Pitch counts upward as positive, while a positive turn about x tips the forward z axis down,
    // hence the minus sign.
    if (SceneObject* cam = cameraObject.get())
        cam->transform().set_local_rotation(
            glm::angleAxis(glm::radians(-pitch_), glm::vec3(1, 0, 0)));
}

bool FPSRigidBodyWalker::grounded() const {
    const glm::vec3 feet = transform().position();
    // Just after take-off the feet are still within foot_reach of the ground; rising faster than
    // 0.5 m/s rules that out, so a second jump cannot start there.
    if (const RigidBody* body = object().get<RigidBody>(); body && body->velocity.y > 0.5f)
        return false;
    if (Physics::ground_plane() && feet.y <= foot_reach) return true;
    // The ray starts 0.1 above the feet, so feet sunk slightly into a surface can still find it,
    // and ends 0.15 below them.
    return Physics::raycast_any(feet + glm::vec3(0, 0.1f, 0), glm::vec3(0, -1, 0),
                                0.1f + foot_reach, KitLayers::solid);
}

void FPSRigidBodyWalker::Jump() {
    if (const FPSPlayer* p = player_.get(); p && p->dead()) return;
    if (crouching_) {
        crouching_ = false;
        return;
    }
    // A jump asked for in a frozen world would wait and spring when play goes on.
    if (!grounded() || object().engine().time_scale() <= 0.0f) return;
    if (RigidBody* body = object().get<RigidBody>()) body->velocity.y = jumpSpeed;
}

void FPSRigidBodyWalker::Crouch() {
    if (const FPSPlayer* p = player_.get(); p && p->dead()) return;
    crouching_ = !crouching_;
}

glm::vec2 FPSRigidBodyWalker::move_vector() const {
    glm::vec2 v = stick_;
    if (v == glm::vec2(0.0f)) v = {Input::axis("Horizontal"), Input::axis("Vertical")};
    const float len = glm::length(v);
    // Caps the length but keeps a gentle push: keys at (1, 1) become about (0.71, 0.71), while
    // (0.3, 0) stays as it is.
    return len > 1.0f ? v / len : v;
}

void FPSRigidBodyWalker::on_frame() {
    const float dt = object().engine().delta();
    const bool dead = player_ && player_->dead();
    if (Input::key_down(Key::space)) Jump();
    if (Input::key_down(Key::c)) Crouch();
    // A dead player still goes through move with zero input, which clears the sideways speed he
    // died with.
    move(dead ? glm::vec2(0.0f) : move_vector(), dt);
    place_eyes(dt);
}

void FPSRigidBodyWalker::move(const glm::vec2& input, float dt) {
    glm::vec3 forward = transform().forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    const float speed = walkSpeed * (crouching_ ? crouchSpeedFactor : 1.0f);
    const glm::vec3 velocity = (right * input.x + forward * input.y) * speed;
    if (RigidBody* body = object().get<RigidBody>(); body && !body->is_kinematic) {
        // Only x and z are written: y carries gravity and the jump, and setting it here would
        // cancel both.
        body->velocity.x = velocity.x;
        body->velocity.z = velocity.z;
    } else {
        transform().translate(velocity * dt);
    }
}

void FPSRigidBodyWalker::place_eyes(float dt) {
    SceneObject* cam = cameraObject.get();
    if (!cam) return;
    const bool dead = player_ && player_->dead();
    const float want = dead ? dead_eye_height : crouching_ ? crouchingEyeHeight : standingEyeHeight;
    glm::vec3 p = cam->transform().local_position();
    // Limits the change per frame: at 4 m/s and a 0.02 s frame the eyes move at most 0.08, so
    // crouching from 1.6 to 1.0 takes about 0.15 s.
    const float most = eyeSpeed * dt;
    p.y += std::clamp(want - p.y, -most, most);
    cam->transform().set_local_position(p);
}

} // namespace th
