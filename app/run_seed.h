#pragma once
// A run's seed: the game's generator and the promotion's own one both follow it, so a seeded run
// (a test, a replay, a study's player) draws the same enemies and shows the same promoted games.
#include <cstdint>

namespace th {

class RunSeed {
  public:
    /// Seeds every generator of the game from `seed`.
    static void apply(uint32_t seed);
};

} // namespace th
