#pragma once
// Where the game's own files (designer tables, clips, language files, built-in pictures) are read
// from. Every reader of data/ asks here, so the game can be installed, packaged and moved.
//
// Looked up beside the running program: `data/` next to it (the build tree), then
// `../share/tarnhollow` (an installed game: bin/ and share/ under one prefix), then `../data`
// (programs one folder below the build tree, such as the test programs). A folder counts when it
// holds `levels.toml`.
#include <filesystem>
#include <vector>

namespace th {

/// The folder holding the game's own data files: the one chosen with `set_game_data_dir`, else
/// the first of `game_data_candidates()` that holds the game's data, else the first candidate
/// (so a missing installation is reported with the path that was expected).
std::filesystem::path game_data_dir();
/// Points every later read of the game's data at `dir` (the `--game-data` flag; tests). An empty
/// path goes back to the lookup beside the program.
void set_game_data_dir(const std::filesystem::path& dir);
/// True when `dir` holds the game's data.
bool holds_game_data(const std::filesystem::path& dir);
/// The folders looked at for the program in `program_dir`, in order.
std::vector<std::filesystem::path> game_data_candidates(const std::filesystem::path& program_dir);
/// The folder of the running program.
std::filesystem::path program_dir();

} // namespace th
