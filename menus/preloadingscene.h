#pragma once
// The first scene of every run: asks once for consent to personalised ads, starts the ad
// services when the answer is known, writes the first-run values of the saved state, and loads
// the main menu in the background while the timed bar fills; the menu comes in when the bar is
// full.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <memory>

namespace th {

class SceneLoad;

class preloadingscene : public Behaviour {
    TH_BEHAVIOUR(preloadingscene)
  public:
    /// The scene loaded behind the bar.
    static constexpr const char* menu_scene = "main_menu";

    // Set in the scene.
    /// Decides the first-run value of "yes_no_rate_us" (1 when set, else -1).
    bool can_show_direct_rate_us = false;
    /// In testing mode, limits the starting coins to 20.
    bool doNotIncreaseCoins = false;
    bool doNotAlterDateChecker = false;
    /// The persistent ad object.
    ObjectHandle ads_obj;
    /// The loading bar panel (carries `fake_loading`).
    ObjectHandle loading_panel;
    /// The consent dialog.
    ObjectHandle dialog;

    // Run-time.
    /// True in testing mode: ad gating skips its country test.
    bool can_ignour_country = false;
    /// Coins a fresh installation starts with.
    int default_coins = 10;
    /// The pending load of the main menu.
    std::shared_ptr<SceneLoad> asyncOperation;

    /// Copied from `can_ignour_country` at start; read by ad gating (true skips the country test).
    static bool ignore_country;

    /// Testing mode for this run: the country test is skipped and a fresh installation starts
    /// with 999999 coins (20 with `doNotIncreaseCoins`).
    void MakeTestingModeEnable();
    /// The consent dialog's answer: non-zero agrees, 0 declines.
    void yes_consent(int temp);
    /// Starts the ad services (when the ad object is there) and the loading bar.
    void consent_taken();
    /// Shows the loading bar panel, which starts the bar.
    void start_loading();
    /// Lets the pending main-menu load switch in.
    void now_start();
    /// Writes each first-run value whose key is absent, and "weapons_unlocked_1" = 1 always.
    void set_player_prefs();

  protected:
    void on_created() override;
    void on_first_frame() override;
};

} // namespace th
