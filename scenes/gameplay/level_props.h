#pragma once
// The level's small props: the supply crate beside the first start, the tutorial's target beacon,
// the "GO!" call as play begins and the red that comes over the view as the player falls.
// Attached to the assembled gameplay scene.
namespace th {

class Engine;

/// Adds the level's props to the assembled gameplay scene.
void add_level_props(Engine& e);

} // namespace th
