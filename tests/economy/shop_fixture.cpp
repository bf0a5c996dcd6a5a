/*
 * Registers the message names ShopLog answers, so that a message sent by name reaches the method
 * that records it.
 */
#include "shop_fixture.h"

namespace th::testing {

// A new recording method needs its own entry here; `count` is a plain query and has none.
TH_OPERATIONS(ShopLog, {"Click", &ShopLog::Click}, {"play_back_sound", &ShopLog::play_back_sound},
              {"set_prev_panel", &ShopLog::set_prev_panel},
              {"start_loading", &ShopLog::start_loading},
              {"start_loading_loaded", &ShopLog::start_loading_loaded},
              {"calculate_variable_values", &ShopLog::calculate_variable_values},
              {"start_play", &ShopLog::start_play}, {"refresh_values", &ShopLog::refresh_values},
              {"play_buy_sound", &ShopLog::play_buy_sound},
              {"play_equip_sound", &ShopLog::play_equip_sound})

} // namespace th::testing
