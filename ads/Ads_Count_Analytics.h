#pragma once
// Counts the ads shown, on the persistent ad object: the ad manager calls `Push_Ad_Data` with the
// kind of each ad; the event C + suffix carries the count before this one, then it is counted.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>

namespace th {

class Get_Data_From_Server;

class Ads_Count_Analytics : public Behaviour {
    TH_BEHAVIOUR(Ads_Count_Analytics)
  public:
    Handle<Get_Data_From_Server> server_script;
    /// Sends the ad-count event of `kind` ("admob", "orvane", "home", "reward"); others do nothing.
    void Push_Ad_Data(const std::string& kind);
};

} // namespace th
