#pragma once
#include "platform/core/engine.h"

namespace th {

/// Registers the scene "preloading", the first scene of every run: the consent dialog, the timed
/// loading bar, the preloader and the persistent ad object (tagged "ads_obj", kept across loads).
void register_preloading_scene(Engine& engine);

} // namespace th
