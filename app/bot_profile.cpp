/*
 * Draws a bot's traits from a generator seeded by study seed and player number, so the same pair
 * gives the same profile in any process, and formats them as a CSV row.
 */
#include "app/bot_profile.h"

#include <fmt/format.h>

#include <random>

namespace th {

BotProfile BotProfile::draw(uint32_t study_seed, int player) {
    std::seed_seq seq{study_seed, static_cast<uint32_t>(player), 0x7a11u};
    std::mt19937 g(seq);
    auto between = [&g](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(g); };
    BotProfile p;
    p.reaction_time = between(0.15f, 0.6f);
    p.aim_error = between(0.0f, 4.0f);
    // The first draw picks the tenth that gets 0, and only the others draw a threshold. The order
    // of draws matters: moving one changes the later traits.
    p.medic_below = between(0.0f, 1.0f) < 0.1f ? 0.0f : between(30.0f, 70.0f);
    p.offer_chance = between(0.0f, 1.0f);
    p.buy_chance = between(0.0f, 1.0f);
    p.upgrade_chance = between(0.0f, 1.0f);
    p.seed = static_cast<uint32_t>(g());
    return p;
}

std::string BotProfile::csv(int player) const {
    return fmt::format("{},{:.3f},{:.3f},{:.1f},{:.3f},{:.3f},{:.3f}", player, reaction_time, aim_error, medic_below,
                       buy_chance, upgrade_chance, offer_chance);
}

} // namespace th
