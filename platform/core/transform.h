#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world values derived.
// Axes: +X right, +Y up, +Z forward; angles in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace th {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    const glm::vec3& local_position() const { return position_; }
    const glm::quat& local_rotation() const { return rotation_; }
    const glm::vec3& local_scale() const { return scale_; }
    void set_local_position(const glm::vec3& p) {
        position_ = p;
        mark_dirty();
    }
    void set_local_rotation(const glm::quat& r) {
        rotation_ = glm::normalize(r);
        mark_dirty();
    }
    void set_local_scale(const glm::vec3& s) {
        scale_ = s;
        mark_dirty();
    }
    /// Forgets the cached world values of this transform and every one below it (after a change
    /// of parent).
    void mark_dirty();

    /// World position, rotation and the local-to-world matrix, through every parent.
    glm::vec3 position() const;
    glm::quat rotation() const;
    const glm::mat4& local_to_world() const;
    /// The inverse of `local_to_world`, cached alike.
    const glm::mat4& world_to_local() const;
    /// A number that changes whenever the world values may have changed (a change here or above).
    uint32_t revision() const { return revision_; }
    /// Asks that the engine count every change of this transform's world values from now on
    /// (`Engine::watched_moves`), so that what is worked out from a still object can be kept.
    void watch() { watched_ = true; }
    /// Moves or turns the object so that its world value becomes the given one.
    void set_position(const glm::vec3& world);
    void set_rotation(const glm::quat& world);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    /// Local rotation as Euler angles in degrees (applied Z, then X, then Y).
    glm::vec3 local_euler() const { return to_euler(rotation_); }
    void set_local_euler(const glm::vec3& degrees) { set_local_rotation(from_euler(degrees)); }
    /// Moves by `delta` in world space.
    void translate(const glm::vec3& delta) { set_position(position() + delta); }
    /// Turns so that forward points at `target` (world), keeping `up` as upright as possible.
    void look_at(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    /// The rotation of Euler angles in degrees (applied Z, then X, then Y).
    static glm::quat from_euler(const glm::vec3& degrees);
    static glm::vec3 to_euler(const glm::quat& q);
    /// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

  private:
    SceneObject* owner_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
    // The local-to-world matrix is cached. A clean transform always has a clean parent, so a
    // dirty one has only dirty transforms below it and marking can stop there.
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable bool dirty_ = true;
    mutable bool inverse_ok_ = false;
    bool watched_ = false;
    uint32_t revision_ = 0;
};

} // namespace th
