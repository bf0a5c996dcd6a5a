#pragma once
// Restarts, when a later scene starts, whichever promotion download has not yet succeeded in this
// run. Its requests run on its own object, so leaving the scene drops a request still in flight.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Get_Data_From_Server;

class ServerCalling : public Behaviour {
    TH_BEHAVIOUR(ServerCalling)
  public:
    Handle<Get_Data_From_Server> server_script;

  protected:
    void on_created() override;
    void on_shown() override;
    void on_first_frame() override;

  private:
    void find_server();
};

} // namespace th
