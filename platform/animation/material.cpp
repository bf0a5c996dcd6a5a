/*
 * Looks colours up by name in one ordered map, whose transparent comparison takes string views
 * directly, so only a write builds a key string.
 */
#include "platform/animation/material.h"

#include "platform/core/log.h"

namespace th {

bool Material::has_color(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

glm::vec4 Material::color(std::string_view property) const {
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    // has_color tells a missing property from one really set to clear black.
    log_warning("material '{}' has no colour '{}'", name_, property);
    return glm::vec4(0.0f);
}

void Material::set_color(std::string_view property, const glm::vec4& rgba) {
    colors_.insert_or_assign(std::string(property), rgba);
}

} // namespace th
