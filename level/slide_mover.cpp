/*
 * Slides an object from an offset back to its resting place. `on_created` notes that place before
 * anything has moved the object, `restart` hides the followers, applies the offset and zeroes the
 * progress, and `on_frame` blends toward the target until the progress reaches 1.
 */
#include "level/slide_mover.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui_rect.h"
#include "ui/blend.h"

namespace th {

// Has to read the same coordinates that `set_place` writes, or the offset and the blend would mix
// two spaces.
glm::vec3 SlideMover::place() const {
    if (const UiRect* r = object().get<UiRect>()) return {r->anchored_position, 0.0f};
    return object().transform().local_position();
}

void SlideMover::set_place(const glm::vec3& p) {
    if (UiRect* r = object().get<UiRect>())
        r->anchored_position = glm::vec2(p);
    else
        object().transform().set_local_position(p);
}

void SlideMover::on_created() {
    targetToReach = place();
}

void SlideMover::on_first_frame() {
    first_time = false;
    restart();
}

void SlideMover::on_shown() {
    // The first showing comes before the first frame, which does the set-up.
    if (!first_time) restart();
}

void SlideMover::restart() {
    once = false;
    for (ObjectHandle& h : next_obj)
        if (SceneObject* o = h.get()) o->set_active(false);
    if (!QuickSlideOnEnable) return;
    // Along the object's own axes.
    set_place(place() + object().transform().local_rotation() * quickSlideDistance);
    incrementStep = 0.0f;
}

void SlideMover::on_frame() {
    if (frozen()) return;
    // Tested before the return below, so the followers still appear when one long frame carries
    // the progress from under 0.4 to past 1.
    if (incrementStep >= 0.4f && !once) {
        once = true;
        for (ObjectHandle& h : next_obj)
            if (SceneObject* o = h.get()) o->set_active(true);
    }
    if (incrementStep >= 1.0f) return;
    auto toward = [this](float f) { set_place(anim::blend(place(), targetToReach, f)); };
    if (Time::scale() <= anim::paused_scale) {
        incrementStep += 0.025f;
        toward(incrementStep);
    }
    toward(curve.evaluate(incrementStep));
    // At the default speed of 2 the progress runs from 0 to 1 in about half a second.
    incrementStep += speed * Time::delta();
}

void SlideMover::set_defined_pos() {
    if (UiRect* r = object().get<UiRect>())
        r->set_position(glm::vec2(targetToReach));
    else
        object().transform().set_position(targetToReach);
}

} // namespace th
