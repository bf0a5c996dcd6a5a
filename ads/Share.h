#pragma once
// Shares the game: the fixed share text (the title, "Real awesome game" and an invitation with
// the game's own store address) goes to the platform's share call.
#include "platform/core/behaviour.h"

#include <string>

namespace th {

class ShareService;

class Share : public Behaviour {
    TH_BEHAVIOUR(Share)
  public:
    /// The platform's share call, obtained at the first frame of a share behaviour.
    static ShareService* sharePluginClass;

    /// Shares the fixed share text. Called by the share buttons of the menu and result panel.
    void share_game();
    /// Shares the fixed share text, its last part built now from the rate-us link.
    static void CallShare();
    /// Shares the three given strings.
    static void CallShare(const std::string& handline, const std::string& subject,
                          const std::string& text);

  protected:
    void on_first_frame() override;
};

} // namespace th
