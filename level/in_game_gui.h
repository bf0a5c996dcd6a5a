#pragma once
// The HUD controller of the gameplay scene. Here: the single end of a level, reached by a direct
// call and by the message "game_is_ended"; the HUD's panels and results build on it.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class InGameGUI : public Behaviour {
    TH_BEHAVIOUR(InGameGUI)
public:
    /// The gameplay HUD canvas, hidden while the level is frozen.
    ObjectHandle GamePlayCanvas;

    /// Ends the level with the outcome (true = won); only the first call acts.
    void game_is_ended(bool won);
    /// The level has ended (and how).
    bool ended() const { return ended_; }
    bool won() const { return won_; }

private:
    bool ended_ = false;
    bool won_ = false;
};

} // namespace th
