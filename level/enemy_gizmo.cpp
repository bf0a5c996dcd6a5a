#include "level/enemy_gizmo.h"

namespace th {

TH_OPERATIONS(EnemyGizmo)

} // namespace th
