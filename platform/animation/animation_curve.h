#pragma once
// An easing curve: keyframes of (time, value) with in and out tangents, evaluated between keys
// by cubic Hermite interpolation as curve editors draw it, and held at the first and last
// values outside the keys. An infinite tangent makes a step: the value holds until the next key.
#include <vector>

namespace th {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    /// Slope arriving at the key, and leaving it (value per unit of time).
    float in_tangent = 0.0f;
    float out_tangent = 0.0f;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    /// A curve through `keys` (put in time order).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve ease_in_out(float t0, float v0, float t1, float v1);

    /// Adds a key in time order.
    void add_key(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }

    /// The curve's value at `time` (0 for a curve without keys).
    float evaluate(float time) const;

  private:
    std::vector<Keyframe> keys_;
};

} // namespace th
