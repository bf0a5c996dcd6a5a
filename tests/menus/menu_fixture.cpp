/*
 * Ties the message names to the MessageLog methods that record them, so that a message sent by
 * name to an object carrying the log ends up in `heard`.
 */
#include "menu_fixture.h"

namespace th::testing {

TH_OPERATIONS(MessageLog, {"Click", &MessageLog::Click},
              {"play_back_sound", &MessageLog::play_back_sound},
              {"LockButton", &MessageLog::LockButton}, {"sprite_swap", &MessageLog::sprite_swap},
              {"sprite_swap2", &MessageLog::sprite_swap2},
              {"buy_remove_ads", &MessageLog::buy_remove_ads},
              {"change_health", &MessageLog::change_health},
              {"set_prev_panel", &MessageLog::set_prev_panel})

} // namespace th::testing
