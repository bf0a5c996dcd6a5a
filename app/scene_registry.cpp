/*
 * Registers the game's scenes and names the opening one by asking the same engine, so registration
 * must come first for "preloading" to win over "1".
 */
#include "app/scene_registry.h"

#include "scenes/gameplay_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/preloading_scene.h"
#include "scenes/weapon_test_scenes.h"

namespace th {

void register_game_scenes(Engine& engine) {
    register_preloading_scene(engine);
    register_main_menu_scene(engine);
    register_gameplay_scene(engine);
    register_weapon_test_scenes(engine);
}

const char* first_scene(const Engine& engine) {
    return engine.has_scene("preloading") ? "preloading" : "1";
}

} // namespace th
