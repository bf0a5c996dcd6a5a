#pragma once
// The ad manager on the persistent ad object. For now it keeps the record of its start-up and of
// every interstitial request the game makes (moment and date-check flag); the policy that decides
// what is shown for each moment, and the ad network behind it, are not built yet.
#include "platform/core/behaviour.h"

#include <vector>

namespace th {

class AdManager : public Behaviour {
    TH_BEHAVIOUR(AdManager)
public:
    struct Request {
        int type;
        bool date_checker;
    };
    /// Starts the ad services once the consent question is answered: the level-start frequency
    /// counter "CounterForLevelStart" starts again with every run.
    void InitializeAds();
    /// How many times the ad services were started.
    int initialize_count() const { return initialize_count_; }
    /// Asks for the interstitial of moment `type` (an INTERSTITIALTYPE value).
    void ShowInterstitial(int type, bool date_checker);
    /// Every interstitial request so far, in order.
    const std::vector<Request>& requests() const { return requests_; }

private:
    std::vector<Request> requests_;
    int initialize_count_ = 0;
};

} // namespace th
