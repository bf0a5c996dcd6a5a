#pragma once
// The yard's painted sign: fixed Arabic words on the inside of the north wall.
namespace th {

class Engine;
class SceneObject;

/// Places the sign under `world` on the inside of the north wall, which stands at `north_z` and
/// is `wall_height` tall.
void add_yard_sign(Engine& e, SceneObject& world, float north_z, float wall_height);

} // namespace th
