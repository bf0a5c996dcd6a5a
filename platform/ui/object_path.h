#pragma once
// The '/'-separated names from an object's root down to it, for log lines.
#include <string>

namespace th {

class SceneObject;

/// "Canvas/Pause/Resume" for the object Resume under Pause under the root Canvas.
std::string object_path(const SceneObject& object);

} // namespace th
