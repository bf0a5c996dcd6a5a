#pragma once
// What every analytics reporter shares: finding the downloader on the ad object for the account
// code that begins every event name, and handing one event to the analytics service.
#include "platform/core/handle.h"

#include <string>

namespace th {

class Engine;
class Get_Data_From_Server;

class analytics_event {
  public:
    /// `server_script` when set, else the downloader on the object tagged "ads_obj" (kept in it).
    static Get_Data_From_Server* downloader(Engine& engine,
                                            Handle<Get_Data_From_Server>& server_script);
    /// Sends event `name` with one integer parameter (nothing when no service is installed).
    static void send(const std::string& name, const std::string& key, int value);
};

} // namespace th
