#pragma once
// The game's languages (data/lang/languages.toml): the string tables in the order of their
// language numbers, the number saved as "language_selected". Position 1 is the first-run
// language and position 5 is Arabic; stored installations hold these numbers, so a language is
// only ever added at the end. Each entry names its file under data/lang/, the language as the
// localisation package calls it, and the chooser button's caption in the language itself.
#include "platform/core/engine.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace th {

struct LanguageEntry {
    std::filesystem::path file;
    std::string name;
    std::string caption;
};

/// Reads the language list; nothing, with one message in `error`, when it is missing or malformed.
std::optional<std::vector<LanguageEntry>> load_language_list(const std::filesystem::path& list,
                                                             std::string& error);
/// The shipped list (data/lang/languages.toml under the game's data folder).
std::filesystem::path language_list_file();
/// The shipped languages; an empty list, after one log line, when the list cannot be read.
std::vector<LanguageEntry> game_languages();

/// The language manager's object, "LanguageManager", with the shipped files in their order. Every
/// scene that shows labels places it first; the first one of a run stays, later ones remove
/// themselves.
SceneObject& build_language_manager(Engine& e);

} // namespace th
