#pragma once
// The keyboard's bindings, one panel built alike in the main menu and in a level (from the
// controls panel): every action with the key it is on, each changeable by pressing its key's
// button and then the new key, the defaults restorable.
#include "platform/core/engine.h"

namespace th {

/// The panel "Keys" under `canvas`, hidden; `door` (a button) opens it over `from`, and its back
/// button returns there.
SceneObject& build_key_bindings_panel(Engine& e, SceneObject& canvas, SceneObject& door,
                                      SceneObject& from);

} // namespace th
