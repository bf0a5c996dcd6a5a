#pragma once
// A check of every binding of the UI controls in a tree (buttons, sliders, toggles, scroll
// strips), hidden objects included, for scene assembly: a scene whose bindings all resolve
// gives no problems.
#include <string>
#include <vector>

namespace th {

class SceneObject;

class UiBindings {
  public:
    /// One line per binding that does not resolve: "<event> on '<path>': <why>".
    static std::vector<std::string> problems(SceneObject& root);
};

} // namespace th
