#pragma once
// Reports the first start of each level: at its first frame in the level scene, when the level
// number equals "level_start_count", sends C + "_Level_Start" and counts the start.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Get_Data_From_Server;

class level_Start_analytics : public Behaviour {
    TH_BEHAVIOUR(level_Start_analytics)
  public:
    Handle<Get_Data_From_Server> server_script;

  protected:
    void on_first_frame() override;
};

} // namespace th
