/*
 * Keeps no copy of the language: each read and write goes to the preference store.
 */
#include "platform/services/localisation_package.h"

#include "platform/prefs/prefs.h"

namespace th {

std::string LocalisationPackage::current_language() {
    return Prefs::get_string(saved_key, default_language);
}

void LocalisationPackage::set_current_language(std::string_view name) {
    Prefs::set_string(saved_key, name);
}

} // namespace th
