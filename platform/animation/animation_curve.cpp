/*
 * Stores keyframes in time order and evaluates the curve between them. The constructor and add_key
 * both keep that order, which the binary search in evaluate depends on.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace th {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // A stable sort leaves keys of equal time in the order given, as add_key does by inserting
    // after its equals.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the slope, the cubic reduces to a straight line. Equal times get
    // slope 0 instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::add_key(const Keyframe& key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // A NaN compares false with every key, so the search below would return end() and read past
    // the keys.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment whose start is the last key at or before `time`; its length is above zero.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // An infinite tangent would turn the sum below into infinity or NaN, so the step is handled
    // before it.
    if (!std::isfinite(a.out_tangent) || !std::isfinite(b.in_tangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, so dt scales them to the segment. An
    // ease from (0, 0) to (2, 10) at time 0.5 has s 0.25 and h01 0.15625, giving 1.5625.
    return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

} // namespace th
