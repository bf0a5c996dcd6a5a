#pragma once
// The top-new-games button: opens one of the five further games of the campaign file, or the
// maker's more-games page when there is none. Offline it hides itself.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Get_Data_From_Server;

class Top_new_games : public Behaviour {
    TH_BEHAVIOUR(Top_new_games)
  public:
    Handle<Get_Data_From_Server> server_script;
    void open_top_new_game();

  protected:
    void on_first_frame() override;
};

} // namespace th
