#pragma once
// How one study player plays: a skill from novice (0) to expert (1), and from it a person's eyes
// and hands (reaction times, aiming by Fitts's law with its overshoots and corrections, turning
// speed, steadiness), when it reaches for a medic kit or an air strike, and how readily it spends
// and takes offers. docs/balancing.md gives the figures and where they come from.
#include <array>
#include <cstdint>
#include <string>

namespace th {

struct BotProfile {
    /// 0 novice to 1 expert; a study draws it from Beta(2, 2).
    float skill = 1.0f;
    /// Mean simple visual reaction time in seconds (noticing a soldier that comes into view).
    float reaction_time = 0.0f;
    /// Hick-Hyman slope: seconds more per bit of choice (log2 of the soldiers known, plus one).
    float choice_per_bit = 0.0f;
    /// Mean of the slow tail of reaction times (ex-Gaussian), seconds.
    float reaction_tail = 0.0f;
    /// Fitts's law: an aimed turn takes fitts_a + fitts_b * log2(distance / width + 1) seconds.
    float fitts_a = 0.0f;
    float fitts_b = 0.0f;
    /// Spread (one standard deviation) of where a turn lands, as a share of the turn.
    float endpoint_spread = 0.0f;
    /// Seconds from seeing where a turn landed to the start of its correction.
    float correction_delay = 0.0f;
    /// Fastest turn of the view, degrees a second.
    float max_turn = 1e6f;
    /// Unsteadiness of the held aim, degrees (one standard deviation).
    float tremor = 0.0f;
    /// Fires while the crosshair is within this many half-widths of the target.
    float fire_tolerance = 1.0f;
    /// Seconds a soldier no longer seen or heard is still remembered where it was last.
    float memory = 10.0f;
    /// Health below which a medic kit is used; 0 never uses one.
    float medic_below = 60.0f;
    /// Soldiers known at once that make the player call an air strike (when it has one).
    int air_strike_at = 3;
    /// Chance, at each visit of the level selection, to go to the armoury and buy the next weapon
    /// when its price is in the purse, and to buy the chosen weapon's next damage upgrade.
    float buy_chance = 0.0f;
    float upgrade_chance = 0.0f;
    /// Chance to take an offer over the results (the share or a video) instead of declining.
    float offer_chance = 0.0f;
    /// Seeds the player's own draws.
    uint32_t seed = 1;

    /// How a study draws its players' skills, in words.
    static constexpr const char* skill_distribution =
        "Beta(2, 2) from 0 (novice) to 1 (expert); bands by quarter: novice, casual, skilled, "
        "expert";
    /// The skill bands, weakest first, each a quarter of the skill scale.
    static constexpr std::array<const char*, 4> bands = {"novice", "casual", "skilled", "expert"};
    /// The band of this profile's skill (an index into `bands`).
    int band() const;

    /// The profile of a person of skill `skill` (0 to 1): every figure between its novice and its
    /// expert value. Spending and offer chances are left at 0.
    static BotProfile of_skill(float skill);
    /// The profile of player `player` of a study seeded with `study_seed`: a skill from Beta(2, 2),
    /// a medic kit below 30-60 health (one player in ten never uses one), buying, upgrading and
    /// offer chances from 0 to 1.
    static BotProfile draw(uint32_t study_seed, int player);
    /// The columns of `csv`.
    static constexpr const char* csv_header =
        "player,skill,band,reaction_time,choice_per_bit,fitts_b,endpoint_spread,max_turn,medic_"
        "below,air_strike_at,"
        "buy_chance,upgrade_chance,offer_chance";
    /// The profile as a record of the report's players.csv (its end not included).
    std::string csv(int player) const;
};

} // namespace th
