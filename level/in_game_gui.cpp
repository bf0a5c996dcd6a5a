#include "level/in_game_gui.h"

#include "level/game_manager.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(InGameGUI, {"game_is_ended", &InGameGUI::game_is_ended})

void InGameGUI::game_is_ended(bool won) {
    if (ended_) return;
    ended_ = true;
    won_ = won;
    log_info("level {} {} with {} kills", GameManager::level_no, won ? "won" : "lost", GameManager::soldier_killed);
}

} // namespace th
