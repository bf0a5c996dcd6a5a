#pragma once
// The screen scene "1" shows instead of a level when a designer table it needs is refused.
#include "platform/core/engine.h"

#include <string>

namespace th {

/// Builds the refused level's screen: "RefusedCanvas/level_refused_panel" with the reason in
/// "Reason" and "HomeButton" back to the main menu.
void build_level_refused_screen(Engine& e, const std::string& reason);

} // namespace th
