/*
 * Ties a panel's opening and closing to its banner. panel_shown() first hides the network banner,
 * then either turns the own banner off or passes the panel's request to the AdManager on the ad
 * object. While the panel runs, on_frame() compares AdManager::IsBannerOnScreen with the own
 * banner at intervals, so that the two do not stay up together.
 */
#include "ads/banner_handler_script.h"

#include "ads/ad_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(BannerHandlerScript, {"panel_shown", &BannerHandlerScript::panel_shown})

namespace {
constexpr int check_every = 40;
} // namespace

SceneObject* BannerHandlerScript::custom_banner() {
    // A scene that does not name its own banner gets the one that tagged itself.
    if (!banner_script)
        if (SceneObject* tagged = object().engine().find_with_tag("custom_banner_timer"))
            banner_script = tagged;
    return banner_script.get();
}

void BannerHandlerScript::stop_custom_banner(bool for_good) {
    SceneObject* banner = custom_banner();
    if (!banner) return;
    Engine& e = object().engine();
    // Sent before the close, because closing alone would let a later "on_btn_banner" start the
    // banner again.
    if (for_good) e.send_message(*banner, "set_CanShowCustomBanner", false);
    e.send_message(*banner, "close_btn_banner");
}

void BannerHandlerScript::hide_network_banner() {
    if (SceneObject* ads = ads_obj.get())
        if (AdManager* m = ads->get<AdManager>()) m->HideBanner();
}

void BannerHandlerScript::on_created() {
    if (MyBannerOption == BANNEROPTION::NoBanner || MyBannerOption == BANNEROPTION::HideBanner)
        stop_custom_banner(true);
}

void BannerHandlerScript::on_first_frame() {
    // Repeats the step from on_created(), which does nothing if no own banner could be found at
    // that point.
    if (MyBannerOption == BANNEROPTION::NoBanner || MyBannerOption == BANNEROPTION::HideBanner)
        stop_custom_banner(true);
}

void BannerHandlerScript::panel_shown() {
    if (SceneObject* ads = object().engine().find_with_tag("ads_obj")) ads_obj = ads;
    // A DefaultBanner panel still makes its request below, but on_frame() then skips the periodic
    // check.
    IsAdmob = MyBannerTypeToShow != DefaultBanner;
    CanDoCHeck = IsAdmob;
    hide_network_banner();
    if (MyBannerOption != BANNEROPTION::ShowBanner) {
        if (MyBannerOption == BANNEROPTION::HideBanner)
            log_debug("ComeToMe");
        else
            log_debug("ComeToMe 1");
        stop_custom_banner(true);
        CanDoCHeck = false;
        return;
    }
    SceneObject* ads = ads_obj.get();
    AdManager* m = ads ? ads->get<AdManager>() : nullptr;
    if (!m) return;
    const int pos = static_cast<int>(MyBannerPosition);
    if (MyBannerTypeToShow == MainMenuBanner)
        m->ShowBannerMainMenu(pos);
    else if (MyBannerTypeToShow == InGameBanner)
        m->ShowBannerInGame(pos);
    else
        m->ShowBanner(MyBannerTypeToShow);
}

void BannerHandlerScript::on_frame() {
    if (!IsAdmob || !CanDoCHeck) return;
    // custom_banner() also fills banner_script, which makes the dereference below valid. While no
    // own banner is found, the count is not refilled and keeps falling, so the search repeats
    // every frame.
    if (count <= 1 && custom_banner()) {
        if (AdManager::IsBannerOnScreen)
            stop_custom_banner(false);
        else
            object().engine().send_message(*banner_script, "on_btn_banner");
        count = check_every;
    }
    --count;
}

void BannerHandlerScript::on_hidden() {
    hide_network_banner();
}

} // namespace th
