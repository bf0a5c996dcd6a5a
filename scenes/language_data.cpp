/*
 * Reads the list of languages from TOML and turns it into the language manager's files. The parser
 * goes through shared_toml_value, load_language_list hands out a copy of the result, and
 * game_languages replaces a failure with a log line and an empty list. The order of the entries is
 * kept from the file to the manager.
 */
#include "scenes/language_data.h"

#include "localisation/language_changer_manager.h"
#include "platform/app/game_data.h"
#include "platform/app/toml_file.h"
#include "platform/core/log.h"

#include <fmt/format.h>
#include <toml++/toml.h>

namespace th {

std::filesystem::path language_list_file() {
    return game_data_dir() / "lang" / "languages.toml";
}

namespace {

// One bad entry rejects the whole list, since skipping it would shift the position of every
// language after it.
std::optional<std::vector<LanguageEntry>>
language_list_from(const toml::table& root, const std::string& list, std::string& error) {
    const toml::array* entries = root["language"].as_array();
    if (!entries || entries->empty()) {
        error = fmt::format("{}: no [[language]] entries", list);
        return std::nullopt;
    }
    // File names are joined to the folder of the list itself, so a list read from elsewhere finds
    // its tables beside it.
    const std::filesystem::path folder = std::filesystem::path(list).parent_path();
    std::vector<LanguageEntry> out;
    for (const toml::node& n : *entries) {
        const toml::table* t = n.as_table();
        // An entry that is not a table leaves all three values empty and so fails the same check
        // as a missing field.
        const auto file = t ? (*t)["file"].value<std::string>() : std::nullopt;
        const auto name = t ? (*t)["name"].value<std::string>() : std::nullopt;
        const auto caption = t ? (*t)["caption"].value<std::string>() : std::nullopt;
        if (!file || !name || !caption || file->empty() || file->find('/') != std::string::npos) {
            // The number in the message counts the entries already accepted, so a mistake in the
            // third entry is reported as language 2.
            error = fmt::format(
                "{}:{}: language {} needs a file name (no folders), a name and a caption", list,
                n.source().begin.line, out.size());
            return std::nullopt;
        }
        out.push_back({folder / *file, *name, *caption});
    }
    return out;
}

} // namespace

std::optional<std::vector<LanguageEntry>> load_language_list(const std::filesystem::path& list,
                                                             std::string& error) {
    const std::shared_ptr<const std::vector<LanguageEntry>> read =
        shared_toml_value<std::vector<LanguageEntry>>(list, error, language_list_from);
    if (!read) return std::nullopt;
    return *read;
}

std::vector<LanguageEntry> game_languages() {
    std::string error;
    auto list = load_language_list(language_list_file(), error);
    if (!list) log_error("the game's languages cannot be read: {}", error);
    return list.value_or(std::vector<LanguageEntry>{});
}

SceneObject& build_language_manager(Engine& e) {
    SceneObject& o = e.create_object("LanguageManager");
    auto& manager = o.add<Language_Changer_Manager>();
    for (const LanguageEntry& l : game_languages())
        manager.languageFiles.push_back(l.file);
    return o;
}

} // namespace th
