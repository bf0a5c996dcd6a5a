#pragma once
// Reports the completion of the highest unlocked level, at the first frame of the level-complete
// display: C + "_Level_Complete" with the level number. Replays of earlier levels send nothing.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Get_Data_From_Server;

class level_complete_analytics : public Behaviour {
    TH_BEHAVIOUR(level_complete_analytics)
  public:
    Handle<Get_Data_From_Server> server_script;
    /// Sends C + "_Level_Complete" with "level_number" = `level_no`.
    void push_level_complete_data(int level_no);

  protected:
    void on_first_frame() override;
};

} // namespace th
