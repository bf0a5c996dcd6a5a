#pragma once
// Reports failures of the first five levels, at the first frame of the level-fail display:
// C + "_Level_no_" + n with the stored failure count before this one, then counts it.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Get_Data_From_Server;

class Level_Fail_Analytics : public Behaviour {
    TH_BEHAVIOUR(Level_Fail_Analytics)
  public:
    Handle<Get_Data_From_Server> server_script;

  protected:
    void on_first_frame() override;
};

} // namespace th
