#pragma once
// The promotion, rating, sharing and analytics pieces of each scene: the downloader and ad counter
// on the persistent ad object, the analytics starter, and per scene the link table, the download
// restarter, the share behaviour and the reporters of the level scene.
namespace th {

class Engine;
class SceneObject;
class InGameGUI;
class main_menu_1;

/// Reads and decodes the built-in promotion material (its list of games and its pictures) now
/// rather than when the first main menu is assembled; it is read once per run either way. A study
/// does this before its players fork, so they share one decoded copy.
void load_built_in_promotion();
/// Puts the downloader and the ad counter on the persistent ad object, and makes the analytics
/// starter (once per run).
void add_promotion_to_ad_object(Engine& e, SceneObject& ads);
/// The main menu's link table, restarter and share behaviour; the rate prompt's buttons' flag. The
/// privacy button on `main_panel` opens the policy through `menu`.
void build_main_menu_promotion(Engine& e, main_menu_1& menu, SceneObject& rate_prompt,
                               SceneObject& main_panel);
/// The level's link table, restarter, share behaviour (the HUD's `share_obj`) and the start,
/// complete and fail reporters.
void build_level_promotion(Engine& e, InGameGUI& gui, SceneObject& success_panel,
                           SceneObject& fail_panel, SceneObject& rate_panel);

} // namespace th
