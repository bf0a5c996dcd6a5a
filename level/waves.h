#pragma once
// The level table records: a level is a list of waves, a wave a number of enemies.
#include <vector>

namespace th {

struct Waves {
    int NumOfEnemiesInWave = 0;
};

struct LEVELS {
    std::vector<Waves> NumOfWaves;
};

} // namespace th
