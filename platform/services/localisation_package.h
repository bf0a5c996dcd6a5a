#pragma once
// The localisation package: a second translation mechanism beside the game's own string tables.
// It owns the language names the chooser's buttons carry (see `LanguageSetting`) and remembers the
// current language by name, across runs, in the preference store under its own key.
#include <string>
#include <string_view>

namespace th {

class LocalisationPackage {
  public:
    /// The package's own key in the preference store.
    static constexpr std::string_view saved_key = "LocalisationPackage.CurrentLanguage";
    /// The language the package starts in when none was chosen.
    static constexpr std::string_view default_language = "English";

    /// The name of the current language.
    static std::string current_language();
    /// Makes `name` the current language (kept for later runs).
    static void set_current_language(std::string_view name);
};

} // namespace th
