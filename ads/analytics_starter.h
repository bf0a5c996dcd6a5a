#pragma once
// The one persistent starter of the analytics service: a second starter destroys its own object;
// the first survives scene loads and, at its first frame, starts the services platform and then
// asks for the consents the service requires (the answer is not used).
#include "platform/core/behaviour.h"

namespace th {

class analytics_starter : public Behaviour {
    TH_BEHAVIOUR(analytics_starter)
public:
    /// A starter exists in this run.
    static bool exists;
    /// The service has been started and asked for consents.
    bool started = false;

protected:
    void on_created() override;
    void on_first_frame() override;
    void on_destroyed() override;

private:
    bool owner_ = false;
};

} // namespace th
