#pragma once
// A template: a named builder of an object tree, copied into the scene at a position and
// orientation (enemy soldiers, the jet, effects).
#include <functional>
#include <string>

namespace th {

class Engine;
class SceneObject;

struct SceneTemplate {
    std::string name;
    /// Builds the tree and returns its root (created with Engine::create_object).
    std::function<SceneObject&(Engine&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

} // namespace th
