/*
 * Eases level strips and measures flat objects. Callers pass a share of the way, which the inside
 * check turns into a step of the anchored position. Position, placement and gap use UI rectangles,
 * falling back to the transform or the physics distance.
 */
#include "menus/strip_motion.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace th {

float strip_step(float speed) {
    // Game time barely advances here, so a share taken from delta would stall the strip; 0.2
    // applies per frame, whatever its length.
    if (Time::scale() < 0.1f) return 0.2f;
    return std::clamp(Time::delta() * speed, 0.0f, 1.0f);
}

void move_strip_toward(UiRect& strip, selectType axis, float target, float t) {
    float& now = axis == HORIZONTAL ? strip.anchored_position.x : strip.anchored_position.y;
    now = now + (target - now) * t;
}

bool keep_strip_inside(UiRect& strip, const std::vector<const UiRect*>& buttons, selectType axis,
                       float t) {
    // Only the two ends are read, so null entries between them do not matter.
    if (buttons.empty() || !buttons.front() || !buttons.back()) return false;
    const glm::vec2 first = buttons.front()->anchored_position;
    const glm::vec2 last = buttons.back()->anchored_position;
    const glm::vec2 at = strip.anchored_position;
    if (axis == HORIZONTAL) {
        // With first.x 0 and last.x 900 the strip may rest from -900 to 0; at 40 with t 0.2 it
        // moves to 32.
        if (at.x > -first.x) {
            move_strip_toward(strip, axis, -first.x, t);
            return true;
        }
        if (at.x < -last.x) {
            move_strip_toward(strip, axis, -last.x, t);
            return true;
        }
        return false;
    }
    // The comparisons turn round because later buttons lie lower: first.y 0 and last.y -900 allow
    // 0 to 900.
    if (at.y < -first.y) {
        move_strip_toward(strip, axis, -first.y, t);
        return true;
    }
    if (at.y > -last.y) {
        move_strip_toward(strip, axis, -last.y, t);
        return true;
    }
    return false;
}

glm::vec3 flat_position(const SceneObject& object) {
    if (const UiRect* r = object.get<UiRect>()) return glm::vec3(r->position(), 0.0f);
    return object.transform().position();
}

void place_flat(SceneObject& object, const glm::vec3& point) {
    if (UiRect* r = object.get<UiRect>())
        r->set_position(glm::vec2(point));
    else
        object.transform().set_position(point);
}

namespace {
struct FlatBox {
    glm::vec2 centre;
    glm::vec2 half;
};
FlatBox screen_box(const BoxCollider2D& c, const UiRect& r) {
    // A mirrored element has a negative scale, which would make the half size negative.
    const glm::vec2 scale = glm::abs(r.frame().scale);
    return {r.position() + c.offset * scale, glm::abs(c.size) * scale * 0.5f};
}
} // namespace

float flat_gap(const BoxCollider2D& a, const BoxCollider2D& b) {
    constexpr float far_away = std::numeric_limits<float>::max();
    if (!a.enabled() || !b.enabled() || !a.object().active_in_hierarchy() ||
        !b.object().active_in_hierarchy())
        return far_away;
    const UiRect* ra = a.object().get<UiRect>();
    const UiRect* rb = b.object().get<UiRect>();
    if (!ra || !rb) {
        const ColliderDistance2D d = a.distance(b);
        return d.is_valid ? d.distance : far_away;
    }
    // UI elements lie where their rectangles are, not where their transforms say.
    const FlatBox p = screen_box(a, *ra), q = screen_box(b, *rb);
    const glm::vec2 apart = glm::abs(p.centre - q.centre) - (p.half + q.half);
    // Both axes overlap, so the shallower depth counts: (-5, -20) gives -5.
    if (apart.x < 0.0f && apart.y < 0.0f) return std::max(apart.x, apart.y);
    // An overlapping axis adds nothing: (-5, 4) gives 4, while (3, 4) gives 5.
    return glm::length(glm::max(apart, glm::vec2(0.0f)));
}

} // namespace th
