#pragma once
// The level table a designer edits (data/levels.toml), read when the gameplay scene is assembled.
#include "level/air_strike_jet.h"
#include "platform/kit/player_rig.h"
#include "platform/kit/soldier_template.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

struct LevelRow {
    int number = 0;
    std::vector<int> waves;
    float min_distance = 0.0f;
    float max_distance = 0.0f;
    int single_wave = 0;
    float time = 0.0f;
    /// The arena the level is fought in (data/arenas.toml); "yard" when the row names none.
    std::string arena = "yard";
};

struct LevelData {
    /// Rows in level order: rows[0] is level 1.
    std::vector<LevelRow> levels;
    /// The enemy soldiers' numbers ([soldier]); fields left out keep the kit's values.
    SoldierSettings soldier;
    /// The player's numbers ([player]); fields left out keep the kit's values.
    PlayerRigSettings player;
    /// The air-strike jet's numbers ([air_strike]); fields left out keep the jet's own values.
    AirStrikeSettings air_strike;
};

/// Reads the level table. A malformed or incomplete file yields nothing and one message in
/// `error` naming the file, the line and the field.
std::optional<LevelData> load_level_data(const std::filesystem::path& file, std::string& error);
/// The same, read once per process and shared: parsed again only when the file's bytes change.
std::shared_ptr<const LevelData> shared_level_data(const std::filesystem::path& file,
                                                   std::string& error);
/// The level table in `text`, named `file` in messages; as `load_level_data`.
std::optional<LevelData> parse_level_data(std::string_view text, const std::string& file,
                                          std::string& error);

/// The shipped table (data/levels.toml under the game's data folder).
std::filesystem::path level_data_file();

} // namespace th
