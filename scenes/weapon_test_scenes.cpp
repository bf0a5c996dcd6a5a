#include "scenes/weapon_test_scenes.h"

#include "economy/test_weapon_selection.h"
#include "economy/weapon_selection.h"
#include "platform/ui/button.h"
#include "scenes/language_data.h"
#include "scenes/main_menu/shop_panels.h"
#include "scenes/main_menu_scene.h"
#include "scenes/menu_style.h"

namespace th {

namespace {

using namespace menu_style;

/// A button on `parent` that loads the scene `scene` straight away, as the test screens do.
void scene_button(Engine& e, SceneObject& parent, std::string name, std::string caption,
                  glm::vec2 offset, std::string scene) {
    Button& b = shop_button(e, parent, std::move(name), std::move(caption), {0.5f, 0.5f}, offset,
                            {320, 90}, nullptr, {});
    b.on_click.add([&e, scene] { e.load_scene(scene); });
}

/// The armoury and its upgrade panel on `canvas`, starting a level through a loading screen;
/// back shows `back`.
SceneObject& armoury(Engine& e, SceneObject& canvas, SceneObject& back) {
    const ShopTables shop = ShopTables::load();
    MenuShops panels;
    build_weapon_shop(e, canvas, shop, back, panels);
    SceneObject& loading = build_loading_screen(e, canvas);
    if (auto* selection = panels.weapons->get<weapon_selection>())
        selection->loading_panel = &loading;
    panels.upgrade->set_active(false);
    return *panels.weapons;
}

} // namespace

void register_weapon_test_scenes(Engine& engine) {
    engine.register_scene("test_weapon_selection", [](Engine& e) {
        build_language_manager(e);
        build_menu_camera(e, "");
        SceneObject& canvas = ui::canvas(e, "TestCanvas");
        SceneObject& back = ui::fill(e, canvas, "Back");
        SceneObject& menu = armoury(e, canvas, back);
        menu.set_active(false);
        SceneObject& screen = e.create_object("TestScreen");
        screen.add<test_weapon_selection>().weapon_menu = &menu;
    });
    engine.register_scene("weapon_selection", [](Engine& e) {
        build_language_manager(e);
        build_menu_camera(e, "");
        SceneObject& canvas = ui::canvas(e, "WeaponCanvas");
        // Back from the armoury: the way to the test screen and to the game's menu.
        SceneObject& back = shop_panel(e, canvas, "DevPanel", "WEAPON SELECTION");
        scene_button(e, back, "TestScreenButton", "TEST SCREEN", {0, 60}, "test_weapon_selection");
        scene_button(e, back, "MainMenuButton", "MAIN MENU", {0, -60}, "main_menu");
        back.set_active(false);
        armoury(e, canvas, back);
    });
}

} // namespace th
