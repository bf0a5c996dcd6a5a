/*
 * Registers `select` under its name, so that a binding can call it to set the language.
 */
#include "platform/services/language_setting.h"

#include "platform/services/localisation_package.h"

namespace th {

TH_OPERATIONS(LanguageSetting, {"select", &LanguageSetting::select})

void LanguageSetting::select() {
    LocalisationPackage::set_current_language(language);
}

} // namespace th
