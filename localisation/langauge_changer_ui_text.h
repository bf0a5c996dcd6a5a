#pragma once
// Translates the text label on its object each time the label is shown: the label's text as
// authored is its key, captured at the first show that finds a live language manager, so later
// shows translate from that key and never from an earlier translation. With no live manager the
// label keeps its text. The words a label says instead for the mouse and keys or a game
// controller (its `DeviceLook`) are keys too and are translated with it.
#include "platform/core/behaviour.h"

#include <string>

namespace th {

class Langauge_Changer_UI_Text : public Behaviour {
    TH_BEHAVIOUR(Langauge_Changer_UI_Text)
  public:
    /// The key: the label's text as authored.
    std::string temp;
    /// The key has been captured.
    bool save_orignal_word = false;
    /// The keys of the label's words for the mouse and keys and for a controller, if it has any.
    std::string keys_temp;
    std::string pad_temp;

    /// Sets the label's text to the translation of its key (captured first if need be).
    void translate();

  protected:
    void on_shown() override { translate(); }
};

} // namespace th
