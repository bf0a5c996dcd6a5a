#pragma once
// The ads of the game's scenes: the services on the persistent ad object, the banner each panel
// asks for, and the rewarded-video offers of the menus and the level.
//
// Banners, as a player expects them: the settings and the level selection show one; the main
// panel (its buttons run along the bottom edge), the shops and the coin packs show none; in a
// level the start, pause and end panels show one, the HUD in play never does, nor the level's
// store.
#include "platform/core/engine.h"

namespace th {

/// Puts the network client, the ad-setting reader and the release latch on the ad object, with
/// the game id and the banner switch from the ad network's settings.
void add_ad_services(SceneObject& ads);

/// The level's panels that take part in ads.
struct LevelAdPanels {
    SceneObject* start = nullptr;
    SceneObject* pause = nullptr;
    SceneObject* success = nullptr;
    SceneObject* fail = nullptr;
    SceneObject* store = nullptr;
};
/// Banners of the level's panels; the pause panel's remove-ads button goes once ads are removed;
/// the doubled-coins offer on the complete panel, a medic-kit and
/// an air-strike offer on the failed panel.
void build_level_ads(Engine& e, const LevelAdPanels& panels);

/// Banners of the main menu's panels (found by name under `canvas`), the main panel's remove-ads
/// button that goes once ads are removed, and the free-coins offer of the main panel, which opens
/// the reward panel.
void build_main_menu_ads(Engine& e, SceneObject& canvas);

} // namespace th
