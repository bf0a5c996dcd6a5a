#pragma once
// How one bot player plays: how quickly it reacts, how well it aims, when it reaches for a medic
// kit, and how readily it spends and takes offers. Balancing studies draw a spread of them.
#include <cstdint>
#include <string>

namespace th {

struct BotProfile {
    /// Seconds an enemy must be in sight before the first shot.
    float reaction_time = 0.0f;
    /// Largest aim error in degrees.
    float aim_error = 0.0f;
    /// Health below which a medic kit is used; 0 never uses one.
    float medic_below = 60.0f;
    /// Chance, at each visit of the level selection, to go to the armoury and buy the next weapon
    /// when its price is in the purse, and to buy the chosen weapon's next damage upgrade.
    float buy_chance = 0.0f;
    float upgrade_chance = 0.0f;
    /// Chance to take an offer over the results (the share or a video) instead of declining.
    float offer_chance = 0.0f;
    /// Seeds the bot's own draws.
    uint32_t seed = 1;

    /// The profile of player `player` of a study seeded with `study_seed`: reaction 0.15-0.6 s, aim
    /// error 0-4 degrees, a medic threshold of 30-70 (one player in ten never uses one), buying,
    /// upgrading and offer chances from 0 to 1.
    static BotProfile draw(uint32_t study_seed, int player);
    /// The columns of `csv`.
    static constexpr const char* csv_header =
        "player,reaction_time,aim_error,medic_below,buy_chance,upgrade_chance,offer_chance";
    /// The profile as a row of the report's players.csv.
    std::string csv(int player) const;
};

} // namespace th
