#pragma once
// The notice a link leaves on the screen: when a button opens a link (the store page, the
// more-games page, the privacy policy, a promoted game), a strip near the top of the screen says
// for a few seconds of real time that the page opens in the browser, or that it cannot be opened
// here, with the address under it, so a player without a browser still sees what happened and
// where the page is. It takes no taps.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <cstdint>

namespace th {

class TextLabel;

class link_notice : public Behaviour {
    TH_BEHAVIOUR(link_notice)
  public:
    static constexpr double notice_seconds = 3.0;
    // Set in the scene.
    ObjectHandle strip;   // the notice, hidden until a link is opened
    ObjectHandle opening; // its words when the page was handed to the browser
    ObjectHandle refused; // its words when it could not be
    Handle<TextLabel> address;

  protected:
    void on_created() override;
    void on_frame() override;

  private:
    uint64_t seen_ = 0;
    double shown_at_ = 0.0;
};

} // namespace th
