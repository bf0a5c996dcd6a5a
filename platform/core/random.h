#pragma once
// The one process-wide random generator, seedable for reproducible runs.
#include <cstdint>

namespace th {

class Random {
  public:
    /// Restarts the generator from `seed`.
    static void seed(uint32_t seed);
    /// An integer in [min, max); `min` when the range is empty.
    static int range(int min, int max);
    /// A float in [min, max], both ends included.
    static float range(float min, float max);
    /// A float in [0, 1].
    static float value() { return range(0.0f, 1.0f); }
};

} // namespace th
