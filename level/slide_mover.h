#pragma once
// What the two slide-in movers (`curveMove`, `CurveMoveNew`) share. A mover brings its object from
// `quickSlideDistance` away (along its own axes) back to where the designer placed it, along
// `curve`, each time it appears; `next_obj` are shown once the slide is 0.4 of the way. On a
// paused or frozen game (time scale 0.1 or less) it still slides, by 0.025 of progress a frame,
// added up in single precision: the slide ends on the 41st frame. The movers freeze in place while
// the game's own full-screen interstitial shows (and `curveMove` also while its rate panel shows).
//
// A UI element's place is its anchored position, so for objects with a UI rectangle the mover's
// position is that (x and y); for other objects it is the transform's local position.
#include "platform/animation/animation_curve.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace th {

class SlideMover : public Behaviour {
  public:
    // Set in the scene.
    AnimationCurve curve = AnimationCurve::linear(0, 0, 1, 1);
    float speed = 2.0f;
    bool QuickSlideOnEnable = true;
    glm::vec3 quickSlideDistance{-200.0f, 0.0f, 0.0f};
    std::vector<ObjectHandle> next_obj;

    // Run-time.
    glm::vec3 targetToReach{0.0f};
    float incrementStep = 0.0f;
    bool first_time = true;
    bool once = false;

    /// Jumps to the resting place: the object's world position becomes `targetToReach`.
    void set_defined_pos();

  protected:
    void on_created() override;
    void on_shown() override;
    void on_first_frame() override;
    void on_frame() override;
    /// True while the slide holds still this frame.
    virtual bool frozen() const = 0;

  private:
    void restart();
    glm::vec3 place() const;
    void set_place(const glm::vec3& p);
};

} // namespace th
