/*
 * Turns the manager's show and hide hooks into one endless coroutine that changes the strip's
 * picture, name and tap target together. Built-in material is loaded first and then overlaid with
 * what was downloaded, before on_shown can start a rotation. Called and rotation_ carry the state:
 * Called keeps a repeated show request from restarting the cycle, and rotation_ is what a stop
 * needs. The rotation tests neither the connection nor the purchase itself; on_btn_banner does so
 * before starting it.
 */
#include "ads/custom_banner_timer.h"

#include "ads/ad_manager.h"
#include "ads/get_data_from_server.h"
#include "ads/promo_games.h"
#include "menus/saved_keys.h"
#include "platform/app/internet_reachability.h"
#include "platform/app/link_opener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(custom_banner_timer, {"on_btn_banner", &custom_banner_timer::on_btn_banner},
              {"close_btn_banner", &custom_banner_timer::close_btn_banner},
              {"set_CanShowCustomBanner", &custom_banner_timer::set_CanShowCustomBanner},
              {"open_link", &custom_banner_timer::open_link},
              {"disable_all", &custom_banner_timer::disable_all})

void custom_banner_timer::on_created() {
    object().set_tag("custom_banner_timer");
    ads_obj = object().engine().find_with_tag("ads_obj");
}

void custom_banner_timer::on_shown() {
    log_debug("====MyText =======  {}", MyTextFile);
    promo_games::build(MyTextFile, MyIcons, game_images, game_names, games_links);
    if (SceneObject* ads = object().engine().find_with_tag("ads_obj"))
        server_script = ads->get<Get_Data_From_Server>();
    // The hooks are static and can outlive this object, so the callbacks hold a handle and test it
    // instead of capturing this.
    Handle<custom_banner_timer> self(this);
    on_hide_ = AdManager::On_Hide_Custom_Banner.subscribe([self] {
        if (auto* b = self.get()) b->close_btn_banner();
    });
    on_show_ = AdManager::On_Show_Custom_Banner.subscribe([self] {
        if (auto* b = self.get()) b->on_btn_banner();
    });
    if (Get_Data_From_Server* server = server_script.get())
        promo_games::take_downloaded(*server, game_images, game_names, games_links);
    if (CanShowCustomBanner) on_btn_banner();
}

// Drops both subscriptions made in on_shown, otherwise the next showing would add a second pair.
// Clearing Called lets that showing start a rotation again; on_btn_banner first stops whatever
// rotation_ still names.
void custom_banner_timer::on_hidden() {
    AdManager::On_Hide_Custom_Banner.unsubscribe(on_hide_);
    AdManager::On_Show_Custom_Banner.unsubscribe(on_show_);
    on_hide_ = on_show_ = 0;
    Called = false;
}

void custom_banner_timer::on_first_frame() {
    if (!InternetReachability::is_reachable()) close_btn_banner();
}

void custom_banner_timer::stop_rotation() {
    if (rotation_) stop_routine(rotation_);
    rotation_ = 0;
}

void custom_banner_timer::on_btn_banner() {
    if (InternetReachability::is_reachable() && keys::RemoveAds.read() != 1 &&
        CanShowCustomBanner) {
        if (Called) return;
        Called = true;
        stop_rotation();
        rotation_ = start_routine(rotate());
        return;
    }
    close_btn_banner();
}

void custom_banner_timer::close_btn_banner() {
    Called = false;
    stop_rotation();
    if (SceneObject* strip = banner_obj.get()) strip->set_active(false);
}

void custom_banner_timer::set_CanShowCustomBanner(bool can) {
    CanShowCustomBanner = can;
}

Routine custom_banner_timer::rotate() {
    for (;;) {
        SceneObject* strip = banner_obj.get();
        if (strip)
            strip->set_active(true);
        else
            log_warning("Banner obj not assigned");
        // Draws from slots 1 to 16, 17 being excluded. With no usable slot or an empty picture the
        // strip keeps its former game, and rand stays with it, so a tap still opens the game on
        // view.
        const int r = promo_games::draw_not_own(games_links, 1, 17);
        if (r > 0 && !game_images[r].empty()) {
            if (Image* image = icon.get()) image->sprite = game_images[r];
            if (TextLabel* label = game_name.get()) label->text = game_names[r];
            rand = r;
        }
        co_await wait_seconds(6.0f);
    }
}

void custom_banner_timer::open_link() {
    // rand is 0 until the first successful draw, so an early tap opens nothing.
    if (rand >= 1 && rand < static_cast<int>(games_links.size()))
        LinkOpener::open_link(games_links[rand]);
}

void custom_banner_timer::disable_all() {
    log_debug("CallingDisabling   ");
    if (SceneObject* strip = banner_obj.get())
        strip->set_active(false);
    else
        log_warning("Banner obj not assigned");
}

} // namespace th
