#pragma once
// Where the game's own files (designer tables, clips, language files, built-in pictures) are read
// from. Every reader of data/ asks here, so the game can be installed, packaged and moved.
#include <filesystem>

namespace th {

/// The folder holding the game's own data files.
std::filesystem::path game_data_dir();
/// Points every later read of the game's data at `dir` (the `--game-data` flag; tests).
void set_game_data_dir(const std::filesystem::path& dir);

} // namespace th
