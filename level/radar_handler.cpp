#include "level/radar_handler.h"

namespace th {

TH_OPERATIONS(RadarHandler)

} // namespace th
