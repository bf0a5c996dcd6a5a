#pragma once
// The info button that slides the privacy-policy button out and back in.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class i_button_listner_script : public Behaviour {
    TH_BEHAVIOUR(i_button_listner_script)
  public:
    ObjectHandle privacy_policy_button;
    bool alter = true;
    /// The first press slides the privacy button out, the next slides it back.
    void i_button_listner();
};

} // namespace th
