/*
 * Turns a single skill number into the figures a bot player is driven by, and draws such players
 * reproducibly from a study seed and a player number. A drawn profile starts from what of_skill
 * gives and then has its personal parts replaced. The draws share one generator, so adding,
 * removing or moving one changes the figures drawn after it.
 */
#include "app/bot_profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

namespace th {

namespace {
float between(float novice, float expert, float skill) {
    return novice + (expert - novice) * skill;
}
} // namespace

// Skill 0.25 gives 1 (casual). Skill 1 gives 4, one past the end, and the clamp brings it back to
// 3.
int BotProfile::band() const {
    return std::clamp(static_cast<int>(skill * static_cast<float>(bands.size())), 0,
                      static_cast<int>(bands.size()) - 1);
}

BotProfile BotProfile::of_skill(float skill) {
    BotProfile p;
    p.skill = std::clamp(skill, 0.0f, 1.0f);
    const float s = p.skill;
    p.reaction_time = between(0.30f, 0.20f, s);
    p.choice_per_bit = between(0.18f, 0.11f, s);
    p.reaction_tail = between(0.10f, 0.04f, s);
    p.fitts_a = between(0.18f, 0.08f, s);
    p.fitts_b = between(0.26f, 0.12f, s);
    p.endpoint_spread = between(0.16f, 0.06f, s);
    p.correction_delay = between(0.20f, 0.13f, s);
    p.max_turn = between(180.0f, 540.0f, s);
    p.tremor = between(0.6f, 0.15f, s);
    p.fire_tolerance = between(1.8f, 1.0f, s);
    p.memory = between(5.0f, 12.0f, s);
    p.medic_below = between(30.0f, 55.0f, s);
    p.air_strike_at = s < 0.5f ? 4 : 3;
    return p;
}

BotProfile BotProfile::draw(uint32_t study_seed, int player) {
    std::seed_seq seq{study_seed, static_cast<uint32_t>(player), 0x7a11u};
    std::mt19937 g(seq);
    auto uniform = [&g](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(g);
    };
    // Beta(2, 2) as the share of two Gamma(2) draws.
    std::gamma_distribution<float> gamma(2.0f, 1.0f);
    const float x = gamma(g), y = gamma(g);
    // The guard matters because 0 / 0 would be NaN, which the clamp in of_skill lets through into
    // every figure.
    BotProfile p = of_skill(x + y > 0.0f ? x / (x + y) : 0.5f);
    // A person's own threshold around the band's, some never bother.
    p.medic_below = uniform(0.0f, 1.0f) < 0.1f
                        ? 0.0f
                        : std::clamp(p.medic_below + uniform(-10.0f, 10.0f), 20.0f, 70.0f);
    // The threshold above calls uniform once for a player who never heals and twice for the
    // others, so these chances come from different places in the sequence.
    p.offer_chance = uniform(0.0f, 1.0f);
    p.buy_chance = uniform(0.0f, 1.0f);
    p.upgrade_chance = uniform(0.0f, 1.0f);
    p.seed = static_cast<uint32_t>(g());
    return p;
}

std::string BotProfile::csv(int player) const {
    return fmt::format(
        "{},{:.3f},{},{:.3f},{:.3f},{:.3f},{:.3f},{:.0f},{:.1f},{},{:.3f},{:.3f},{:.3f}", player,
        skill, bands[band()], reaction_time, choice_per_bit, fitts_b, endpoint_spread, max_turn,
        medic_below, air_strike_at, buy_chance, upgrade_chance, offer_chance);
}

} // namespace th
