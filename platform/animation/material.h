#pragma once
// A material: named colour properties (such as "_TintColor") that drawing reads.
#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>

namespace th {

class Material {
  public:
    explicit Material(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool has_color(std::string_view property) const;
    /// The colour `property` (red, green, blue, alpha); clear black, with a log line, when the
    /// material has no such property.
    glm::vec4 color(std::string_view property) const;
    /// Sets the colour `property`, adding it when new.
    void set_color(std::string_view property, const glm::vec4& rgba);

  private:
    std::string name_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
};

} // namespace th
