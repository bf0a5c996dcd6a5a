/*
 * Defines the operation table of the level button data, which is empty.
 */
#include "menus/level_unlocked_handler.h"

namespace th {

TH_OPERATIONS(LevelUnlockedHandler)

} // namespace th
