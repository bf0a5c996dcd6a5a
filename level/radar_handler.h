#pragma once
// On the HUD canvas (tagged "HudCanvas"): names the radar display, which the HUD shows when it
// is created.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class RadarHandler : public Behaviour {
    TH_BEHAVIOUR(RadarHandler)
  public:
    static constexpr const char* tag = "HudCanvas";

    /// The radar display object.
    ObjectHandle Radar;
};

} // namespace th
