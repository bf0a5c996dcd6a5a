/*
 * Ties three operation names to KitProbe's methods, so messages reach them.
 */
#include "kit_fixture.h"

namespace th::testing {
TH_OPERATIONS(KitProbe, {"CallGameFail", &KitProbe::CallGameFail},
              {"EnemyDiedNew", &KitProbe::EnemyDiedNew}, {"PlaySound", &KitProbe::PlaySound})
}
