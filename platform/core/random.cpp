#include "platform/core/random.h"

#include <random>

namespace th {

namespace {
std::mt19937& generator() {
    static std::mt19937 g(5489u);
    return g;
}
} // namespace

void Random::seed(uint32_t s) {
    generator().seed(s);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Width computed in 64 bits so that the full int range does not overflow.
    const uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    std::uniform_int_distribution<uint64_t> d(0, width - 1);
    return static_cast<int>(min + static_cast<int64_t>(d(generator())));
}

float Random::range(float min, float max) {
    // Inclusive at both ends: a 32-bit draw scaled by its own maximum.
    const double u = static_cast<double>(generator()()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

} // namespace th
