#pragma once
// The string tables of the chosen language. One manager lives per run: the first one created
// becomes the designated instance, is kept across scene loads and loads the table of the stored
// language number ("language_selected"); a manager created later (its scene entered again)
// removes its own object at once. Lookups go by key; language number 5 is Arabic, whose
// translations pass through the Arabic shaper.
//
// A language file is UTF-8 XML: a root "Language" with the attributes "ID" (the file's position in
// `languageFiles`, counting from 0) and "LANG" (its name), and one child element per string whose
// attribute "key" is the lookup key and whose text content is the translation.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace th {

class Language_Changer_Manager : public Behaviour {
    TH_BEHAVIOUR(Language_Changer_Manager)
  public:
    /// The number of the Arabic table, whose texts are shaped for display.
    static constexpr int arabic_language_number = 5;
    /// A language file larger than this is not read (ours are a few tens of kilobytes).
    static constexpr std::uintmax_t max_file_bytes = 1 << 20;
    /// What a lookup that fails gives in a development run.
    static constexpr std::string_view undefined_text = "Undefined";

    // Set in the scene.
    /// The language files; the position in the list is the language number.
    std::vector<std::filesystem::path> languageFiles;

    // Run-time.
    /// The stored language number as last read.
    int Current_Language_Number = 0;
    /// "ID" to "LANG" of the loaded file; at most one entry.
    std::map<int, std::string> lang_dictionary;
    /// Key to translation, of the loaded file.
    std::unordered_map<std::string, std::string> key_text_dictionary;

    /// The designated manager, or null when none lives.
    static Language_Changer_Manager* Instance();
    /// A manager has been set up in this run.
    static bool objCreated;

    /// The translation of `key` in the stored language (shaped for Arabic), else "Undefined" in a
    /// development run and `key` itself otherwise.
    std::string GetText(const std::string& key);
    /// The chosen language's text of `key` as the table holds it (not shaped), or null when the
    /// language or the key has none.
    const std::string* find_text(const std::string& key);
    /// Reloads the tables for the stored language number and translates again every label that
    /// shows now.
    void language_has_been_changed();

    /// Parses one language file's text into `ids` and `strings`, following the loading rules:
    /// a bad document leaves both empty, a child without "key" or with a repeated key ends the
    /// strings there. Returns the problem, or empty when the whole file loaded. `name` names the
    /// file in the problem.
    static std::string parse_language_file(std::string_view text, std::string_view name,
                                           std::map<int, std::string>& ids,
                                           std::unordered_map<std::string, std::string>& strings);
    /// Forgets the designated manager (a new run; tests).
    static void reset();
    /// The text of `key` (its English words) in the chosen language with each mark ("{wave}")
    /// of `fills` replaced by its value before an Arabic text is shaped, so numbers stand where
    /// the translation puts them; the English words when no table is loaded.
    static std::string
    text_with(const std::string& key,
              const std::vector<std::pair<std::string_view, std::string>>& fills);

  protected:
    void on_created() override;

  private:
    void load_tables();
    static Handle<Language_Changer_Manager> instance;
};

} // namespace th
