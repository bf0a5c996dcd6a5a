// A run's seed reaches every generator of the game: a seeded run shows the same promoted games.
#include "ads/promo_games.h"
#include "app/run_seed.h"
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace th {
namespace {

std::vector<int> draws() {
    std::vector<int> d;
    for (int i = 0; i < 20; ++i)
        d.push_back(promo_games::draw(0, 1000));
    d.push_back(Random::range(0, 1000));
    return d;
}

TEST(RunSeed, ThePromotionsDrawsFollowTheRunsSeed) {
    RunSeed::apply(1);
    const std::vector<int> first = draws();
    RunSeed::apply(2);
    const std::vector<int> other = draws();
    RunSeed::apply(1);
    EXPECT_EQ(draws(), first) << "the same seed draws the same promotion";
    EXPECT_NE(other, first);
}

} // namespace
} // namespace th
