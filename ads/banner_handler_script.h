#pragma once
// The banner of a panel: while the panel is open it asks for the banner its kind names, or keeps
// every banner away; every 40 frames it checks whether the network banner is on screen and
// starts or stops the game's own banner accordingly.
//
// The own banner (`banner_script`) is told through its operations by name: "on_btn_banner"
// starts it if it may, "close_btn_banner" stops it, and "set_CanShowCustomBanner" (false) keeps
// it off for the rest of the scene.
#include "ads/ad_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class BannerHandlerScript : public Behaviour {
    TH_BEHAVIOUR(BannerHandlerScript)
  public:
    /// Frames to the next on-screen check.
    int count = 40;
    /// The panel's kind is not `DefaultBanner`.
    bool IsAdmob = false;
    ObjectHandle ads_obj;
    bool CanDoCHeck = true;
    BANNEROPTION MyBannerOption = BANNEROPTION::NoBanner;
    BANNERTYPE MyBannerTypeToShow = DefaultBanner;
    BANNERPOSITION MyBannerPosition = BANNERPOSITION::Default;
    /// The scene's own banner (its object); when the scene names none, the object tagged
    /// "custom_banner_timer".
    ObjectHandle banner_script;

    /// The panel-shown step: asks for the panel's banner (also run by the own interstitial when it
    /// closes, to bring back the banner of the open panel).
    void panel_shown();

  protected:
    void on_created() override;
    void on_shown() override { panel_shown(); }
    void on_first_frame() override;
    void on_frame() override;
    void on_hidden() override;

  private:
    SceneObject* custom_banner();
    void stop_custom_banner(bool for_good);
    void hide_network_banner();
};

} // namespace th
