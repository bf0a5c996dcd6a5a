#pragma once
// The level selection's page read-out ("2 / 5") and the shake of its locked slots.
namespace th {

class Engine;
class SceneObject;

/// Adds the page read-out under the pages of `level_selection` and a shake to every locked slot.
void add_level_page_extras(Engine& e, SceneObject& level_selection);

} // namespace th
