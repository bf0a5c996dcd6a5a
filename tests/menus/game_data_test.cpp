// The weapon-choice singleton: found or made on first use, one per run, kept across scene loads,
// and its weapon number backed by the saved key "weapon_sel_1".
#include "saved_state_fixture.h"

#include "menus/game_data.h"
#include "menus/saved_keys.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace th::testing {
namespace {

// Compared with the captured log, so it must match the logged message exactly.
constexpr std::string_view duplicate_line =
    "You have more than one game_data in the scene. You only need 1, it's a singleton!";

/// A behaviour of another type, for setting the instance to something that is not a game_data.
class NotGameData : public Behaviour {
    TH_BEHAVIOUR(NotGameData)
};
TH_OPERATIONS(NotGameData)

class GameDataTest : public SavedStateTest {
  protected:
    // "empty" adds no objects, so any game_data found there was made by the test or by Instance().
    // "other" adds one object, which gives the load tests a different scene to go to.
    GameDataTest() : backend(engine) {
        engine.register_scene("empty", [](Engine&) {});
        engine.register_scene("other", [](Engine& e) { e.create_object("floor"); });
    }
    /// Puts a game_data on a new object of the active scene, with its stats set to `stats`.
    game_data& place(const std::string& name, int stats) {
        game_data& g = engine.create_object(name).add<game_data>();
        // One value in all three stats marks the object: a freshly made game_data has 1 in each,
        // so any other number shows which one is being looked at.
        g.ist_clip_size = g.ist_damage = g.zoom = stats;
        return g;
    }
    // Declared ahead of the engine, so it captures from before the engine is built until after it
    // is destroyed.
    LogCapture log;
    Engine engine;
    HeadlessBackend backend;
};

TEST_F(GameDataTest, AFreshInstallationReadsWeaponOneAndWritesItOnThatRead) {
    engine.start_scene("empty");
    ASSERT_FALSE(Prefs::has("weapon_sel_1"));
    EXPECT_EQ(game_data::Instance()->ist_weapon_no(), 1);
    // The fallback of -1 tells a stored 1 from a key that is still absent, so this shows that the
    // plain read above wrote the default.
    EXPECT_EQ(store->get_int("weapon_sel_1", -1), 1);
    game_data::Instance()->ist_weapon_no(4);
    EXPECT_EQ(game_data::Instance()->ist_weapon_no(), 4);
    restart();
    // The saved key and the singleton are read separately after the restart, so both are known to
    // give the stored 4.
    EXPECT_EQ(keys::weapon_sel_1.read(), 4);
    EXPECT_EQ(game_data::Instance()->ist_weapon_no(), 4);
}

TEST_F(GameDataTest, FirstUseMakesOneKeptObjectWithStatsOfOne) {
    engine.start_scene("empty");
    game_data* g = game_data::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->object().name(), "game_data");
    EXPECT_TRUE(g->object().kept());
    EXPECT_EQ(g->ist_clip_size, 1);
    EXPECT_EQ(g->ist_damage, 1);
    EXPECT_EQ(g->zoom, 1);
    EXPECT_EQ(game_data::Instance(), g);
    backend.frames(2);
    EXPECT_EQ(engine.find_objects_of_type<game_data>().size(), 1u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(GameDataTest, TheChoiceSurvivesSceneLoads) {
    engine.start_scene("empty");
    game_data* g = game_data::Instance();
    // Values other than the default of 1, so a replacement made during a load would be noticed.
    g->ist_clip_size = 3;
    g->zoom = 2;
    engine.load_scene("other");
    backend.frames(2);
    ASSERT_EQ(engine.active_scene(), "other");
    // Reloading is tried as well as changing scene, because both must leave the kept object alone.
    engine.reload_scene();
    backend.frames(2);
    EXPECT_EQ(game_data::Instance(), g);
    EXPECT_EQ(g->ist_clip_size, 3);
    EXPECT_EQ(g->zoom, 2);
    EXPECT_EQ(engine.find_objects_of_type<game_data>().size(), 1u);
}

TEST_F(GameDataTest, TheOnePlacedInTheSceneIsAdoptedAndRenamed) {
    engine.start_scene("empty");
    game_data& placed = place("Weapon Holder", 5);
    // Counted after placing the object. An equal count later shows that Instance() adopted it and
    // did not create another.
    const size_t objects = engine.object_count();
    EXPECT_EQ(game_data::Instance(), &placed);
    EXPECT_EQ(placed.object().name(), "game_data");
    EXPECT_EQ(placed.ist_clip_size, 5);
    EXPECT_EQ(engine.object_count(), objects);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(GameDataTest, TwoInOneSceneAreBothDestroyedAndReplacedByAFreshOne) {
    engine.start_scene("empty");
    // Handles are used because they turn false once the object is destroyed, while the references
    // returned by place() would dangle.
    ObjectHandle first(&place("holder a", 5).object());
    ObjectHandle second(&place("holder b", 7).object());

    game_data* g = game_data::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(log.count(duplicate_line), 1) << ::testing::PrintToString(log.lines);
    // The value 1 differs from both 5 and 7, so the stats were not taken over from either placed
    // object.
    EXPECT_EQ(g->ist_clip_size, 1);
    EXPECT_EQ(g->ist_damage, 1);
    EXPECT_EQ(g->zoom, 1);
    EXPECT_EQ(g->object().name(), "game_data");
    EXPECT_TRUE(g->object().kept());
    // The two old objects still exist at this point, yet the second use returns the held instance
    // without searching again, which is why the message count is still 1 at the end.
    EXPECT_EQ(game_data::Instance(), g);

    backend.frame(); // destruction happens at the end of the frame
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    const auto left = engine.find_objects_of_type<game_data>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], g);
    EXPECT_EQ(log.count(duplicate_line), 1);
}

TEST_F(GameDataTest, AGoneInstanceIsReplacedAndSettingAnotherTypeClearsIt) {
    engine.start_scene("empty");
    game_data* g = game_data::Instance();
    // A marker that must not reappear in the replacement.
    g->ist_damage = 9;
    engine.destroy(g->object());
    // The object is only gone once the frame has ended.
    backend.frame();
    game_data* again = game_data::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ist_damage, 1);

    game_data& placed = place("holder", 4);
    game_data::Instance(&placed);
    EXPECT_EQ(game_data::Instance(), &placed);
    NotGameData& other = engine.create_object("other").add<NotGameData>();
    // An object of the wrong type is not stored and does not leave the old instance in place
    // either.
    game_data::Instance(&other);
    // Cleared: the next use looks again and finds the two that now exist.
    game_data* fresh = game_data::Instance();
    // The two found are `again` and `placed`, so the duplicate message appears for the first time
    // here.
    EXPECT_EQ(log.count(duplicate_line), 1);
    EXPECT_NE(fresh, &placed);
    EXPECT_EQ(fresh->zoom, 1);
}

} // namespace
} // namespace th::testing
