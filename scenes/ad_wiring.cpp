#include "scenes/ad_wiring.h"

#include "ads/ad_manager.h"
#include "ads/ad_network_client.h"
#include "ads/ad_types.h"
#include "ads/banner_handler_script.h"
#include "ads/can_enable.h"
#include "ads/read_date.h"
#include "ads/read_date_starter.h"
#include "ads/reward_video_interface.h"
#include "platform/services/ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/menu_style.h"
#include "scenes/ui_builder.h"

namespace th {

namespace {

void banner(SceneObject* panel, BANNEROPTION option, BANNERTYPE kind) {
    if (!panel) return;
    auto& handler = panel->add<BannerHandlerScript>();
    handler.MyBannerOption = option;
    handler.MyBannerTypeToShow = kind;
    handler.MyBannerPosition = BANNERPOSITION::BottomFull;
}

/// An offer button: its caption is a child, so hiding the offer hides the caption too.
reward_video_interface& offer(Engine& e, SceneObject& parent, std::string name, std::string caption,
                              glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    Button& b = ui::button(e, parent, std::move(name), std::move(caption), anchor, offset, size);
    b.object().get<Image>()->colour = menu_style::olive;
    auto& video = b.object().add<reward_video_interface>();
    b.on_click.add(Binding::to(video, "double_coins_pressed"));
    return video;
}

/// The remove-ads button under `panel` goes once ads are removed.
void remove_button(SceneObject* panel) {
    if (SceneObject* b = panel ? panel->child("RemoveAdsButton") : nullptr)
        b->add<can_enable>().is_remove_button = true;
}

} // namespace

void add_ad_services(SceneObject& ads) {
    const AdNetworkSettings& s = AdNetwork::instance().settings();
    if (AdManager* manager = ads.get<AdManager>()) manager->IsAdmobAvailable = s.is_admob_available;
    auto& client = ads.add<AdNetworkClient>();
    client.GameId = s.game_id;
    ads.add<read_date>();
    ads.add<read_date_starter>();
}

void build_level_ads(Engine& e, const LevelAdPanels& p) {
    banner(p.start, BANNEROPTION::ShowBanner, InGameBanner);
    // Play itself carries no banner panel: the start panel's banner goes when the start panel
    // does. (A handler on the HUD would hide the start panel's banner the moment the level hides
    // its HUD behind the start panel.)
    banner(p.pause, BANNEROPTION::ShowBanner, InGameBanner);
    banner(p.success, BANNEROPTION::ShowBanner, InGameBanner);
    banner(p.fail, BANNEROPTION::ShowBanner, InGameBanner);
    banner(p.store, BANNEROPTION::NoBanner, InGameBanner);
    remove_button(p.pause);
    if (p.success) {
        auto& doubled = offer(e, *p.success, "DoubleCoinsButton", "DOUBLE COINS (VIDEO)",
                              {0.5f, 0.5f}, {0, -225}, {340, 70});
        doubled.is_double_coins = true;
    }
    if (p.fail) {
        auto& medic = offer(e, *p.fail, "FreeMedicKitButton", "FREE MEDIC KIT (VIDEO)",
                            {0.5f, 0.5f}, {-420, -70}, {340, 70});
        medic.ifMedicKit = true;
        auto& strike = offer(e, *p.fail, "FreeAirStrikeButton", "FREE AIR STRIKE (VIDEO)",
                             {0.5f, 0.5f}, {420, -70}, {340, 70});
        strike.IfAirstrike = true;
    }
}

void build_main_menu_ads(Engine& e, SceneObject& canvas) {
    // The main panel's row of buttons runs along the bottom edge, where a banner would cover it.
    banner(canvas.child("Settings"), BANNEROPTION::ShowBanner, MainMenuBanner);
    banner(canvas.child("LevelSelection"), BANNEROPTION::ShowBanner, MainMenuBanner);
    for (const char* shop : {"ItemStore", "CoinPacks", "WeaponSelection", "WeaponUpgrade"})
        banner(canvas.child(shop), BANNEROPTION::NoBanner, MainMenuBanner);

    SceneObject* main_panel = canvas.child("MainMenu");
    remove_button(main_panel);
    SceneObject* reward = canvas.child("Reward");
    if (!main_panel || !reward) return;
    SceneObject* body = reward->child("Body");
    TextLabel& amount = menu_style::text(e, body ? *body : *reward, "Amount", "", {0.5f, 0.5f},
                                         {0, 10}, {400, 60}, 44, menu_style::gold);
    auto& coins = offer(e, *main_panel, "FreeCoinsButton", "FREE COINS (VIDEO)", {0.5f, 0.5f},
                        {0, -215}, {330, 70});
    coins.is_any_panel_to_enable = true;
    coins.random_coins_or_not = true;
    coins.random_range_start = 20;
    coins.random_range_end = 61;
    coins.panel_to_enable_for_reward = reward;
    coins.coins_text = &amount;
    // The offer comes back once its reward has been taken.
    if (SceneObject* ok = body ? body->child("OkButton") : nullptr)
        if (Button* b = ok->get<Button>()) b->on_click.add(Binding::to(coins, "OnMe"));
}

} // namespace th
