#pragma once
// The buttons of the rate prompt panel, in the main menu (where it doubles as the exit question)
// and in levels.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class rate_us_panel : public Behaviour {
    TH_BEHAVIOUR(rate_us_panel)
  public:
    /// The rate panel is open.
    static bool is_rate_us;
    /// The main menu panel to return to.
    ObjectHandle mainMenuPanel;

    /// Opens the rate-us link, writes "rate_us_pressed" = 1, hides the panel.
    void rate_us_pressed();
    /// The same, the in-level copy.
    void rate_us_ingame_pressed();
    void close_ingame_pressed();
    void close_exit_pressed();
    /// Hides the panel and shows the main menu panel.
    void NooooPressed();
    /// Quits the game (the panel doubles as the exit question).
    void YesssPressed();
    void close_main_menu_pressed();

  protected:
    void on_shown() override { is_rate_us = true; }
};

} // namespace th
