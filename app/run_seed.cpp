#include "app/run_seed.h"

#include "ads/promo_games.h"
#include "platform/core/random.h"

namespace th {

void RunSeed::apply(uint32_t seed) {
    Random::seed(seed);
    // Its own stream, so the promotion's draws never shift the game's (promo_games.h).
    promo_games::seed(seed ^ 0x9e3779b9u);
}

} // namespace th
