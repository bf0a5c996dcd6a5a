#pragma once
// The yard's painted sign on the inside of the north wall: a badge without words (crossed rifles
// under a helmet between rows of stars), so it reads the same in every language. The window draws
// it with its model ("yard_sign"); it has no collider of its own and changes nothing in play.
namespace th {

class Engine;
class SceneObject;

/// Places the sign under `world` on the inside of the north wall, which stands at `north_z` and
/// is `wall_height` tall.
void add_yard_sign(Engine& e, SceneObject& world, float north_z, float wall_height);

} // namespace th
