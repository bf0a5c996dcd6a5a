#include "scenes/promotion.h"

#include "ads/AdLabel.h"
#include "ads/Ads_Count_Analytics.h"
#include "ads/Level_Fail_Analytics.h"
#include "ads/Share.h"
#include "ads/Top_new_games.h"
#include "ads/analytics_starter.h"
#include "ads/banner_handler_script.h"
#include "ads/campaign_list.h"
#include "ads/custom_banner_timer.h"
#include "ads/custom_interstitial.h"
#include "ads/get_data_from_server.h"
#include "ads/i_button_listner_script.h"
#include "ads/icon_sheet.h"
#include "ads/level_Start_analytics.h"
#include "ads/level_complete_analytics.h"
#include "ads/link_notice.h"
#include "ads/links.h"
#include "ads/native_icon_ad.h"
#include "ads/open_adv_games.h"
#include "ads/rate_us_panel.h"
#include "ads/server_calling.h"
#include "ads/timer_counter.h"
#include "level/in_game_gui.h"
#include "menus/main_menu_1.h"
#include "platform/animation/animator.h"
#include "platform/app/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/local_file.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text_label.h"
#include "scenes/menu_style.h"
#include "scenes/ui_builder.h"
#include "ui/animator_slide.h"

#include <fstream>
#include <iterator>
#include <span>

namespace th {

namespace {

/// The built-in promotion material of data/promo, read once per run.
struct BuiltInPromo {
    std::string games;
    /// `games` parsed.
    campaign_list list;
    std::shared_ptr<const Picture> icons;
    std::vector<std::shared_ptr<const Picture>> inst =
        std::vector<std::shared_ptr<const Picture>>(6);
    std::vector<std::string> inst_links = std::vector<std::string>(6);
};

std::string read_file(const std::filesystem::path& file) {
    // The built-in material: a list of games and a few pictures of at most a few hundred kB.
    LocalFileText read = read_local_file(file, 16 * 1024 * 1024);
    if (!read) log_warning("promotion material {} is missing ({})", file.string(), read.error);
    return std::move(read.text);
}

std::shared_ptr<const Picture> read_picture(const std::filesystem::path& file) {
    const std::string bytes = read_file(file);
    if (bytes.empty()) return nullptr;
    return Picture::decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                           file.string(), Get_Data_From_Server::max_inst_side);
}

const BuiltInPromo& built_in() {
    static const BuiltInPromo promo = [] {
        BuiltInPromo p;
        const auto dir = game_data_dir() / "promo";
        p.games = read_file(dir / "games.txt");
        p.icons = read_picture(dir / "icons.jpg");
        // Picture r shows the r-th further game of the list.
        p.list = campaign_list::parse(p.games);
        for (int r = 1; r <= 5; ++r) {
            p.inst[r] = read_picture(dir / "inst" / (std::to_string(r) + ".jpg"));
            p.inst_links[r] = p.list.further_links[6 - r];
        }
        return p;
    }();
    return promo;
}

} // namespace

void load_built_in_promotion() {
    built_in();
}

namespace {

/// The own interstitial over the whole canvas: the picture (a tap opens its game), a close button
/// with its countdown, a privacy button. It starts hidden and shows when the ad manager asks.
Custom_Interstitial& build_interstitial(Engine& e, SceneObject& canvas) {
    SceneObject& holder = e.create_object("custom_interstitial", &canvas);
    auto& inst = holder.add<Custom_Interstitial>();
    SceneObject& picture = ui::fill(e, canvas, "CustomInterstitial");
    auto& bg = picture.add<RawImage>();
    bg.colour = {1, 1, 1, 1};
    picture.add<Button>().on_click.add(Binding::to(inst, "open_game"));
    ui::button(e, picture, "CloseButton", "\u00d7", {1.0f, 1.0f}, {-60, -60}, {80, 80}, &inst,
               "UI_Close_btn");
    ui::button(e, picture, "PrivacyButton", "?", {0.0f, 0.0f}, {50, 50}, {60, 60}, &inst,
               "open_privacy");
    // The countdown lies over the close button until its time is up: a ring that runs out round
    // an opaque face with the seconds, so the cross under it never shows through the count.
    SceneObject& timer = ui::rect(e, picture, "Timer", {1.0f, 1.0f}, {-60, -60}, {80, 80});
    Image& fill = ui::image(timer, menu_style::gold);
    fill.fill_method = FillMethod::radial_360;
    auto& countdown = timer.add<timer_counter>();
    SceneObject& face = ui::rect(e, timer, "Face", {0.5f, 0.5f}, {0, 0}, {68, 68});
    ui::image(face, menu_style::backdrop).pointer_target = false;
    SceneObject& count = ui::rect(e, timer, "Count", {0.5f, 0.5f}, {0, 0}, {80, 80});
    countdown.counter_text = &ui::label(count, "5", 36);
    inst.inst_bg = &bg;
    inst.TimerImageObj = &timer;
    inst.inst_images = built_in().inst;
    inst.links = built_in().inst_links;
    return inst;
}

/// The game's own banner on a panel that asks for a banner, in the network strip's place (the
/// common 468x60 at the bottom centre, which the panel's controls leave free): one game's icon and
/// name, a tap opens its store page, the cross closes it. It belongs to the panel, so it is up
/// only while such a panel is open and never over the main panel or the HUD in play.
void add_custom_banner(Engine& e, SceneObject* panel) {
    if (!panel) return;
    SceneObject& holder = ui::fill(e, *panel, "CustomBanner");
    holder.set_active(false); // it starts once it is all set up
    auto& banner = holder.add<custom_banner_timer>();
    SceneObject& strip = ui::rect(e, holder, "Strip", {0.5f, 0.0f}, {0, 30}, {468, 60});
    ui::image(strip, menu_style::steel);
    strip.add<Button>().on_click.add(Binding::to(banner, "open_link"));
    SceneObject& icon = ui::rect(e, strip, "Icon", {0.0f, 0.5f}, {34, 0}, {52, 52});
    Image& picture = ui::image(icon, {1, 1, 1, 1});
    picture.pointer_target = false;
    banner.icon = &picture;
    SceneObject& name = ui::rect(e, strip, "Name", {0.5f, 0.5f}, {0, 0}, {300, 52});
    banner.game_name = &ui::label(name, "", 24);
    SceneObject& mark = ui::rect(e, strip, "AdMark", {0.0f, 1.0f}, {86, -11}, {44, 20});
    ui::caption(mark, "AD", 14, menu_style::gold);
    mark.add<AdLabel>();
    ui::button(e, strip, "BannerClose", "\u00d7", {1.0f, 0.5f}, {-30, 0}, {48, 48}, &banner,
               "close_btn_banner");
    banner.banner_obj = &strip;
    banner.MyTextFile = built_in().games;
    banner.MyIcons = built_in().icons;
    strip.set_active(false);
    if (BannerHandlerScript* handler = panel->get<BannerHandlerScript>())
        handler->banner_script = &holder;
    holder.set_active(true);
}

/// The info button in the main panel's top-left corner: it slides the privacy-policy button out
/// beside it, and back off the screen; the privacy button asks `menu` to open the policy.
void add_privacy_slide(Engine& e, SceneObject& main_panel, main_menu_1& menu) {
    Button& privacy = ui::button(e, main_panel, "PrivacyPolicyButton", "PRIVACY", {0.0f, 1.0f},
                                 {-120, -44}, {180, 56}, &menu, "privacy_btn");
    privacy.object().get<Image>()->colour = menu_style::steel;
    privacy.object().add<Animator>();
    privacy.object().add<animator_slide>().out_place = {176, -44};
    Button& info =
        ui::button(e, main_panel, "InfoButton", "\u2139", {0.0f, 1.0f}, {48, -44}, {56, 56});
    info.object().get<Image>()->colour = menu_style::steel;
    auto& listener = info.object().add<i_button_listner_script>();
    listener.privacy_policy_button = &privacy.object();
    info.on_click.add(Binding::to(listener, "i_button_listner"));
}

/// Buttons of three of our own games, right of the free-coins offer: each opens the store page of
/// the package set on it (the first games of the built-in list, with their icons).
void add_our_games(Engine& e, SceneObject& main_panel) {
    SceneObject& area = ui::rect(e, main_panel, "OurGames", {0.5f, 0.5f}, {410, -215}, {440, 72});
    SceneObject& caption = ui::rect(e, area, "Caption", {0.0f, 0.5f}, {85, 0}, {170, 60});
    ui::caption(caption, "MORE GAMES", 20, menu_style::text_dim);
    const std::array<Sprite, 17> icons = icon_sheet::slice(built_in().icons);
    const campaign_list& list = built_in().list;
    for (int n = 1; n <= std::min(3, list.pairs); ++n) {
        SceneObject& game = ui::rect(e, area, "Game" + std::to_string(n), {0.0f, 0.5f},
                                     {214 + 76.0f * static_cast<float>(n - 1), 0}, {64, 64});
        ui::image(game, {1, 1, 1, 1}).sprite = icons[n];
        auto& opener = game.add<open_adv_games>();
        game.add<Button>().on_click.add(Binding::to(opener, "open_link", list.ids[n]));
    }
}

/// The notice an opened link leaves near the top of `canvas` (over everything, taking no taps).
void add_link_notice(Engine& e, SceneObject& canvas) {
    SceneObject& holder = e.create_object("LinkNotice", &canvas);
    auto& notice = holder.add<link_notice>();
    SceneObject& strip = ui::rect(e, holder, "Strip", {0.5f, 1.0f}, {0, -70}, {1000, 84});
    ui::image(strip, {0.08f, 0.1f, 0.09f, 0.92f}).pointer_target = false;
    SceneObject& opening = ui::rect(e, strip, "Opening", {0.5f, 1.0f}, {0, -24}, {960, 40});
    ui::caption(opening, "Opening in your browser", 24, menu_style::text_light);
    SceneObject& refused = ui::rect(e, strip, "Refused", {0.5f, 1.0f}, {0, -24}, {960, 40});
    ui::caption(refused, "This page cannot be opened here", 24, menu_style::gold);
    SceneObject& address = ui::rect(e, strip, "Address", {0.5f, 0.0f}, {0, 22}, {960, 32});
    notice.address = &ui::label(address, "", 18, menu_style::text_dim);
    notice.strip = &strip;
    notice.opening = &opening;
    notice.refused = &refused;
    strip.set_active(false);
}

void build_scene_services(Engine& e) {
    SceneObject& table = e.create_object("links");
    table.add<links>();
    e.create_object("ServerCalling").add<ServerCalling>();
}
} // namespace

void add_promotion_to_ad_object(Engine& e, SceneObject& ads) {
    if (!ads.get<Get_Data_From_Server>()) ads.add<Get_Data_From_Server>();
    if (!ads.get<Ads_Count_Analytics>()) ads.add<Ads_Count_Analytics>();
    // A second starter (a later visit to this scene) removes itself.
    e.create_object("AnalyticsStarter").add<analytics_starter>();
}

void build_main_menu_promotion(Engine& e, main_menu_1& menu, SceneObject& rate_prompt,
                               SceneObject& main_panel) {
    build_scene_services(e);
    // The promotion tile, left of the play button, and the top-new-games button on the right.
    SceneObject& tile = ui::rect(e, main_panel, "PromoTile", {0.0f, 0.5f}, {150, 40}, {200, 230});
    ui::image(tile, menu_style::steel);
    auto& ad = tile.add<native_icon_ad>();
    SceneObject& icon = ui::rect(e, tile, "Icon", {0.5f, 1.0f}, {0, -80}, {140, 140});
    ad.icon = &ui::image(icon, {1, 1, 1, 1});
    SceneObject& name = ui::rect(e, tile, "Name", {0.5f, 0.0f}, {0, 40}, {190, 60});
    ad.game_name = &ui::label(name, "", 20);
    tile.add<Button>().on_click.add(Binding::to(ad, "open_link"));
    ui::button(e, tile, "InfoButton", "?", {1.0f, 1.0f}, {-18, -18}, {32, 32}, &ad,
               "open_sponsored_link");
    SceneObject& mark = ui::rect(e, tile, "AdMark", {0.0f, 1.0f}, {26, -14}, {44, 20});
    ui::caption(mark, "AD", 16, menu_style::gold);
    mark.add<AdLabel>();
    ad.MyTextFile = built_in().games;
    ad.MyIcons = built_in().icons;
    add_privacy_slide(e, main_panel, menu);
    add_our_games(e, main_panel);
    Button& top = ui::button(e, main_panel, "TopNewGamesButton", "NEW GAMES", {1.0f, 0.5f},
                             {-150, 40}, {220, 80});
    auto& top_new = top.object().add<Top_new_games>();
    top.on_click.add(Binding::to(top_new, "open_top_new_game"));
    e.create_object("Share").add<Share>();
    Custom_Interstitial& inst = build_interstitial(e, *main_panel.parent());
    inst.SettingsPanel = main_panel.parent()->child("Settings");
    inst.RateUsPanel = &rate_prompt;
    for (const char* panel : {"Settings", "LevelSelection"})
        add_custom_banner(e, main_panel.parent()->child(panel));
    add_link_notice(e, *main_panel.parent());
}

void build_level_promotion(Engine& e, InGameGUI& gui, SceneObject& success_panel,
                           SceneObject& fail_panel, SceneObject& rate_panel) {
    build_scene_services(e);
    SceneObject& share = e.create_object("Share");
    share.add<Share>();
    gui.share_obj = &share;
    e.create_object("LevelStartAnalytics").add<level_Start_analytics>();
    success_panel.add<level_complete_analytics>();
    fail_panel.add<Level_Fail_Analytics>();
    rate_panel.add<rate_us_panel>();
    SceneObject& canvas = *success_panel.parent();
    Custom_Interstitial& inst = build_interstitial(e, canvas);
    inst.LevelStartPanel = canvas.child("start_panel");
    inst.PausePanel = canvas.child("pause_panel");
    inst.VictoryPanel = &success_panel;
    inst.FailPanel = &fail_panel;
    inst.SettingsPanel = canvas.child("pause_panel");
    inst.RateUsPanel = &rate_panel;
    for (SceneObject* panel :
         {inst.LevelStartPanel.get(), inst.PausePanel.get(), &success_panel, &fail_panel})
        add_custom_banner(e, panel);
    add_link_notice(e, canvas);
}

} // namespace th
