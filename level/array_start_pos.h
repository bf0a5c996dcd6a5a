#pragma once
// Level-layout holder: puts the player at its start marker and, for an escape mission, places
// the people to be escorted, one per frame.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/scene_template.h"

#include <vector>

namespace th {

class array_start_pos : public Behaviour {
    TH_BEHAVIOUR(array_start_pos)
  public:
    ObjectHandle player_start_pos;
    bool is_escape_mission = false;
    SceneTemplate gentle_man;
    std::vector<ObjectHandle> gentle_man_pos_escape_mission;
    int spwan_gentle_man_escape_mission = 0;

    bool yes_spawn = false;
    int temp_var = 0;

    /// Starts placing the escorted people.
    void spawn_gentle_man();

  protected:
    void on_created() override;
    void on_frame() override;
};

} // namespace th
