#pragma once
// The saved-game notice of the first screen (menus/store_notice.h), over everything else on it.
#include "platform/core/engine.h"

namespace th {

/// Builds "StoreNotice" at the top of `canvas`: a heading, the store's words and an OK button.
SceneObject& build_store_notice(Engine& e, SceneObject& canvas);

} // namespace th
