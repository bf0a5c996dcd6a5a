#pragma once
// Buttons that open the store page of a package set in the scene.
#include "platform/core/behaviour.h"

#include <string>

namespace th {

class open_adv_games : public Behaviour {
    TH_BEHAVIOUR(open_adv_games)
  public:
    /// Opens the store page of `pkg_id` (on the other phone store, its app page).
    void open_link(const std::string& pkg_id);
};

} // namespace th
