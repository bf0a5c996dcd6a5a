#pragma once
// Translates the text label on its object each time the label is shown: the label's text as
// authored is its key, captured at the first show that finds a live language manager, so later
// shows translate from that key and never from an earlier translation. With no live manager the
// label keeps its text.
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

    /// Sets the label's text to the translation of its key (captured first if need be).
    void translate();

  protected:
    void on_shown() override { translate(); }
};

} // namespace th
