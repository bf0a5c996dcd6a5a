#pragma once
// The ad manager on the persistent ad object. For now it keeps the record of every interstitial
// request the game makes (moment and date-check flag); the policy that decides what is shown for
// each moment, and the ad network behind it, are not built yet.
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
    /// Asks for the interstitial of moment `type` (an INTERSTITIALTYPE value).
    void ShowInterstitial(int type, bool date_checker);
    /// Every interstitial request so far, in order.
    const std::vector<Request>& requests() const { return requests_; }

private:
    std::vector<Request> requests_;
};

} // namespace th
