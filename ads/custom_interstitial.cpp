/*
 * Shows one promoted game full screen on request and puts the banner right when it goes. Creation
 * finds the ad object and hides the picture, showing subscribes to the manager's hook, and the
 * first frame overlays two slots with downloaded material and works out IsInGame.
 * Show_Custom_Interstitial draws a slot and sets the texture and SelectedLink as a pair, which
 * open_game relies on. open_game and open_privacy both leave through UI_Close_btn, which clears
 * the shared custom_ins_started flag before close_btn restores or hides the banner.
 */
#include "ads/custom_interstitial.h"

#include "ads/ad_manager.h"
#include "ads/banner_handler_script.h"
#include "ads/get_data_from_server.h"
#include "ads/promo_games.h"
#include "menus/saved_keys.h"
#include "platform/app/internet_reachability.h"
#include "platform/app/link_opener.h"
#include "platform/core/engine.h"
#include "platform/ui/raw_image.h"

namespace th {

TH_OPERATIONS(Custom_Interstitial,
              {"Show_Custom_Interstitial", &Custom_Interstitial::Show_Custom_Interstitial},
              {"open_game", &Custom_Interstitial::open_game},
              {"UI_Close_btn", &Custom_Interstitial::UI_Close_btn},
              {"open_privacy", &Custom_Interstitial::open_privacy},
              {"Show_Banner", &Custom_Interstitial::Show_Banner},
              {"Hide_Banner", &Custom_Interstitial::Hide_Banner})

namespace {
// Null when the ad object is gone or carries no AdManager; callers test for it, so a banner
// request then does nothing.
AdManager* manager_of(const ObjectHandle& ads) {
    SceneObject* o = ads.get();
    return o ? o->get<AdManager>() : nullptr;
}
} // namespace

void Custom_Interstitial::find_server() {
    if (SceneObject* ads = ads_obj.get()) server_obj = ads->get<Get_Data_From_Server>();
}

void Custom_Interstitial::on_created() {
    ads_obj = object().engine().find_with_tag("ads_obj");
    custom_ins_started = false;
    // It starts hidden. The banner is left alone here: the panels of a scene that is being loaded
    // have just asked for theirs, and a close at creation would take it away again.
    if (RawImage* bg = inst_bg.get()) bg->object().set_active(false);
}

void Custom_Interstitial::on_shown() {
    find_server();
    Handle<Custom_Interstitial> self(this);
    subscription_ = AdManager::On_Show_Custom_Interstitial.subscribe([self] {
        if (Custom_Interstitial* c = self.get()) c->Show_Custom_Interstitial();
    });
    if (keys::RemoveAds.read() == 1 || !InternetReachability::is_reachable()) close_btn();
}

void Custom_Interstitial::on_hidden() {
    if (subscription_) AdManager::On_Show_Custom_Interstitial.unsubscribe(subscription_);
    subscription_ = 0;
}

void Custom_Interstitial::on_first_frame() {
    // Picture and link are replaced together, and only where a picture arrived, so an unfilled
    // slot keeps its own built-in link. Slots 3 to 5 are not touched.
    if (Get_Data_From_Server* server = server_obj.get())
        for (int k = 1; k <= 2 && k < static_cast<int>(server->Selected_Inst_images.size()); ++k)
            if (server->Selected_Inst_images[k]) {
                inst_images[k] = server->Selected_Inst_images[k];
                links[k] = server->Selected_inst_links[k];
            }
    const ObjectHandle panels[] = {LevelStartPanel, PausePanel,    VictoryPanel,
                                   FailPanel,       SettingsPanel, RateUsPanel};
    bool all_set = true, one_active = false;
    for (const ObjectHandle& p : panels) {
        all_set = all_set && p;
        one_active = one_active || (p && p->active_in_hierarchy());
    }
    // A scene counts as in game only when all six panels are assigned and at least one is active;
    // one missing panel leaves IsInGame as it was.
    if (all_set && one_active) IsInGame = true;
}

void Custom_Interstitial::Show_Custom_Interstitial() {
    if (!InternetReachability::is_reachable()) {
        close_btn();
        return;
    }
    if (SceneObject* timer = TimerImageObj.get()) timer->set_active(true);
    custom_ins_started = true;
    if (AdManager* m = manager_of(ads_obj)) m->HideBanner();
    // Slots 1 to 5 are candidates. If none is drawn, or its picture or link is missing, the former
    // texture and SelectedLink both stay, and the screen is shown anyway.
    const int slot = promo_games::draw_not_own(links, 1, 6);
    if (slot > 0 && inst_images[slot] && !links[slot].empty()) {
        if (RawImage* bg = inst_bg.get()) bg->texture = inst_images[slot];
        SelectedLink = links[slot];
    }
    if (RawImage* bg = inst_bg.get()) bg->object().set_active(true);
}

void Custom_Interstitial::open_game() {
    LinkOpener::open_link(SelectedLink);
    UI_Close_btn();
}

void Custom_Interstitial::UI_Close_btn() {
    custom_ins_started = false;
    close_btn();
}

void Custom_Interstitial::open_privacy() {
    LinkOpener::open_link(ad_network_privacy_page);
    UI_Close_btn();
}

void Custom_Interstitial::close_btn() {
    if (RawImage* bg = inst_bg.get()) bg->object().set_active(false);
    if (IsInGame)
        ShowBannerRespectively();
    else if (AdManager* m = manager_of(ads_obj))
        m->HideBanner();
}

// Takes the first active panel in the listed order and stops there, even if it has no
// BannerHandlerScript, in which case the banner is left as it is. With pause and settings both
// active, the pause panel wins. With no active panel the banner is hidden.
void Custom_Interstitial::ShowBannerRespectively() {
    for (const ObjectHandle& p :
         {LevelStartPanel, PausePanel, VictoryPanel, FailPanel, SettingsPanel, RateUsPanel}) {
        SceneObject* panel = p.get();
        if (!panel || !panel->active_in_hierarchy()) continue;
        if (BannerHandlerScript* handler = panel->get<BannerHandlerScript>())
            handler->panel_shown();
        return;
    }
    if (AdManager* m = manager_of(ads_obj)) m->HideBanner();
}

void Custom_Interstitial::Show_Banner(int type) {
    if (AdManager* m = manager_of(ads_obj)) m->ShowBanner(type);
}

void Custom_Interstitial::Hide_Banner() {
    if (AdManager* m = manager_of(ads_obj)) m->HideBanner();
}

} // namespace th
