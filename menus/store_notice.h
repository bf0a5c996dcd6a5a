#pragma once
// The notice on the first screen when the saved game could not be opened, or was damaged and put
// aside: what the store said as it opened (`PrefStore::notice`, handed over by the program with
// `set_opening_words`), so a player learns it in the window, not only on a terminal. Hidden when
// the store opened clean; OK closes it.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class TextLabel;

class StoreNotice : public Behaviour {
    TH_BEHAVIOUR(StoreNotice)
  public:
    /// The label that carries the store's words.
    Handle<TextLabel> message;

    /// Closes the notice (its OK button).
    void dismiss();

    /// What the store said as it opened this run (empty: it opened clean).
    static void set_opening_words(std::string words);
    static const std::string& opening_words();

  protected:
    /// Before the first screen is drawn: the store's words, or nothing to show.
    void on_first_frame() override;
};

} // namespace th
