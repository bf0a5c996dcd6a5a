#pragma once
// The shared arithmetic of the panel animations: a blend moves a value toward its target by a
// fraction held between 0 and 1, starting from wherever the value is this frame.
#include <algorithm>

#include <glm/glm.hpp>

namespace th::anim {

/// `f` held between 0 and 1.
inline float clamp01(float f) {
    return std::clamp(f, 0.0f, 1.0f);
}

/// value + (target - value) * fraction, per component, the fraction held between 0 and 1.
template <class V> V blend(const V& value, const V& target, float fraction) {
    return value + (target - value) * clamp01(fraction);
}

/// At or below this time scale the pop-up, the raw-image fade and the slide-in count the game as
/// paused.
inline constexpr float paused_scale = 0.1f;
/// The image fade's own threshold: it also takes slowed games for paused.
inline constexpr float image_fade_paused_scale = 0.9f;
/// Progress added per frame on a paused game, on top of the normal step.
inline constexpr float paused_step = 0.03f;

} // namespace th::anim
