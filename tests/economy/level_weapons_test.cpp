// The level carries the shop's chosen weapon in slot 0 beside the kit's own weapons: every
// weapon object has a name of its own, and each shoots with its kind's sound.
#include "shop_fixture.h"

#include "app/scene_registry.h"
#include "platform/kit/weapon_behavior.h"
#include "scenes/gameplay/level_shops.h"

#include <set>

namespace th::testing {
namespace {

TEST_F(ShopTest, ARifleFromTheShopAndTheKitsRifleHaveNamesOfTheirOwnAndTheRiflesShot) {
    register_game_scenes(engine);
    Prefs::set_int("weapons_unlocked_2", 1); // the shop's second weapon is a rifle
    Prefs::set_int("weapon_sel_1", 2);
    engine.start_scene("1");
    backend.frame();
    SceneObject* weapons = engine.find_path("Player/Main Camera/FpsPlayer/Weapons");
    ASSERT_NE(weapons, nullptr);
    std::set<std::string> names;
    std::vector<std::pair<std::string, std::string>> shots;
    for (const auto& w : weapons->children()) {
        names.insert(w->name());
        const WeaponBehavior* b = w->get<WeaponBehavior>();
        ASSERT_NE(b, nullptr) << w->name();
        shots.emplace_back(w->name(), b->fireSound ? b->fireSound->name() : "none");
    }
    EXPECT_EQ(names.size(), weapons->children().size()) << "two weapon objects share a name";
    using Shots = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(
        shots,
        (Shots{{"rifle", "rifle_shot"}, {"rifle_1", "rifle_shot"}, {"sniper", "sniper_shot"}}));
}

TEST(WeaponKindTest, TheSlotNumberIsNotPartOfTheKind) {
    for (const auto& [name, kind] :
         std::vector<std::pair<std::string, std::string>>{{"rifle", "rifle"},
                                                          {"rifle_1", "rifle"},
                                                          {"sniper_12", "sniper"},
                                                          {"heavy_gun", "heavy_gun"},
                                                          {"gun_", "gun_"},
                                                          {"_3", ""}})
        EXPECT_EQ(weapon_kind(name), kind) << name;
}

} // namespace
} // namespace th::testing
