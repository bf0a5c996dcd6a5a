#include "scenes/promotion.h"

#include "ads/Ads_Count_Analytics.h"
#include "ads/Level_Fail_Analytics.h"
#include "ads/Share.h"
#include "ads/analytics_starter.h"
#include "ads/get_data_from_server.h"
#include "ads/level_Start_analytics.h"
#include "ads/level_complete_analytics.h"
#include "ads/links.h"
#include "ads/rate_us_panel.h"
#include "ads/server_calling.h"
#include "level/in_game_gui.h"
#include "platform/core/engine.h"

namespace th {

namespace {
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

void build_main_menu_promotion(Engine& e, SceneObject& rate_prompt, SceneObject& main_panel) {
    build_scene_services(e);
    e.create_object("Share").add<Share>();
    rate_prompt.add<rate_us_panel>().mainMenuPanel = &main_panel;
}

void build_level_promotion(Engine& e, InGameGUI& gui, SceneObject& success_panel, SceneObject& fail_panel,
                           SceneObject& rate_panel) {
    build_scene_services(e);
    SceneObject& share = e.create_object("Share");
    share.add<Share>();
    gui.share_obj = &share;
    e.create_object("LevelStartAnalytics").add<level_Start_analytics>();
    success_panel.add<level_complete_analytics>();
    fail_panel.add<Level_Fail_Analytics>();
    rate_panel.add<rate_us_panel>();
}

} // namespace th
