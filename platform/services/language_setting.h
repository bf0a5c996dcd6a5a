#pragma once
// The localisation package's language setting on a button: the language the button stands for.
// Pressing the button (its binding to `select`) makes that the package's current language.
#include "platform/core/behaviour.h"

#include <string>

namespace th {

class LanguageSetting : public Behaviour {
    TH_BEHAVIOUR(LanguageSetting)
  public:
    /// The language's name, as the package knows it.
    std::string language;

    /// Makes `language` the package's current language.
    void select();
};

} // namespace th
