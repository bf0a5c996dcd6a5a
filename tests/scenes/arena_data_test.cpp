// The arenas levels are fought in: the shipped file (three arenas or more, each with its cover,
// markers and light, every level in one), the messages for broken files, and the gameplay scene
// building the arena its level names.
#include "level/game_manager.h"
#include "level/game_starter.h"
#include "platform/app/scene_lighting.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/pref_test_dir.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "scenes/gameplay/arena_data.h"
#include "scenes/gameplay_scene.h"
#include "scenes/level_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <unistd.h>

namespace th {
namespace {

// The names gathered from the arena file in the first half are what the level table is checked
// against in the second half, so both shipped files must load for this test to say anything.
TEST(ArenaData, ShippedArenasDifferAndEveryLevelIsFoughtInOne) {
    std::string error;
    const auto arenas = load_arenas(arena_data_file(), error);
    ASSERT_TRUE(arenas) << error;
    ASSERT_GE(arenas->size(), 3u);
    std::set<std::string> names;
    for (const Arena& a : *arenas) {
        names.insert(a.name);
        EXPECT_GE(a.markers.size(), 8u) << a.name << ": a wave of eight has somewhere to stand";
        EXPECT_GE(a.cover.size(), 5u) << a.name;
        // A soldier placed at a marker stands clear of every block of cover (his body is some
        // 0.4 m round).
        for (const glm::vec2& m : a.markers)
            for (const ArenaCover& c : a.cover) {
                // Half the block's footprint plus 0.45 for the soldier. A block 2 wide and 1 deep
                // gives (1.45, 0.95), and a marker is in cover only when it is nearer than that on
                // both axes. The y of a marker and of a cover's place is the world's z, hence
                // size.z here.
                const glm::vec2 half = glm::vec2(c.size.x, c.size.z) * 0.5f + 0.45f;
                EXPECT_FALSE(std::abs(m.x - c.at.x) < half.x && std::abs(m.y - c.at.y) < half.y)
                    << a.name << ": marker (" << m.x << ", " << m.y << ") stands in cover at ("
                    << c.at.x << ", " << c.at.y << ")";
            }
        // Some cover to crouch behind and some that hides a standing man.
        bool low = false, tall = false;
        // The conditional picks which flag to set. A block exactly 1.7 high counts as tall.
        for (const ArenaCover& c : a.cover)
            (c.size.y < 1.7f ? low : tall) = true;
        EXPECT_TRUE(low && tall) << a.name;
    }
    // The set drops repeats, so two arenas of one name leave it smaller than the list.
    EXPECT_EQ(names.size(), arenas->size()) << "names are unique";
    // Starting j after i compares each pair once and never an arena with itself. The values are
    // compared exactly, so the smallest difference is enough.
    for (size_t i = 0; i < arenas->size(); ++i)
        for (size_t j = i + 1; j < arenas->size(); ++j) {
            const Lighting& a = (*arenas)[i].light;
            const Lighting& b = (*arenas)[j].light;
            EXPECT_NE(a.fog_density, b.fog_density)
                << (*arenas)[i].name << " and " << (*arenas)[j].name;
            EXPECT_NE(a.sun_direction, b.sun_direction);
            EXPECT_NE(a.horizon, b.horizon);
        }

    const auto levels = load_level_data(level_data_file(), error);
    ASSERT_TRUE(levels) << error;
    std::set<std::string> used;
    for (const LevelRow& r : levels->levels) {
        EXPECT_TRUE(names.contains(r.arena))
            << "level " << r.number << " names no arena: " << r.arena;
        used.insert(r.arena);
    }
    // Equal sets also catch an arena that no level uses, which the loop above cannot see.
    EXPECT_EQ(used, names) << "every arena is played";
}

TEST(ArenaData, BrokenFilesAreRejectedWithFileLineAndField) {
    const std::string head =
        "[[arena]]\nname = \"a\"\nsize = [20, 20]\nwall_height = 3\ntutorial_player = [0, -2]\n"
        "tutorial_enemy = [0, 2]\n";
    struct Case {
        std::string text;
        const char* message; // after "<file>:"
    };
    const std::vector<Case> cases = {
        {head + "markers = [[1, 1]]\n", "1: markers: 'a' needs at least two spawn markers"},
        {head + "markers = [[1, 1], [30, 0]]\n", "7: markers: (30, 0) is outside the walls of 'a'"},
        {head + "markers = [[1, 1], [2, 2]]\n[arena.light]\nfog_density = nan\n",
         "9: fog_density: must be a number"},
        {head + "markers = [[1, 1], [2, 2]]\n[arena.light]\nsunset = 1\n",
         "9: light.sunset: unknown field"},
        {head + "markers = [[1, 1], [2, 2]]\n[[arena.cover]]\nat = [0, 0]\nsize = [1, 1]\n",
         "10: size: must be a list of 3 numbers"},
        {head + "markers = [[1, 1], [2, 2]]\n" + head + "markers = [[1, 1], [2, 2]]\n",
         "8: name: 'a' is named twice"},
        {"[[arena]]\nsize = [20, 20]\n", "1: name: missing"},
        {"# none\n", "1: arena: no [[arena]] tables"},
    };
    // A folder of this run's own: other test runs on the machine write theirs at the same time.
    testing::TempDir scratch;
    const std::filesystem::path& dir = scratch.path();
    const std::filesystem::path file = dir / "arenas.toml";
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is loaded. Opening it again empties the file of the previous case.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(load_arenas(file, error)) << c.text;
        // Searching backwards from position 0 can only match at the start, so this checks a prefix
        // and leaves the rest of the message free.
        EXPECT_EQ(error.rfind(file.string() + ":" + c.message, 0), 0u) << error;
    }
    std::ofstream(file) << head
                        << "markers = [[1, 1], [2, 2]]\n[[arena.rings]]\ncount = 4\nradius = 5\n";
    std::string error;
    const auto arenas = load_arenas(file, error);
    ASSERT_TRUE(arenas) << error;
    EXPECT_EQ(arenas->front().markers.size(), 6u) << "two markers and a ring of four";
    // Markers 0 and 1 are the listed ones, so 2 is the first of the ring. Its y equals the radius
    // of 5, which puts the start of the ring on the positive z side.
    EXPECT_NEAR(arenas->front().markers[2].y, 5.0f, 1e-4f);

    // The same scratch file now holds a level table, with a number on its third line where an
    // arena's name belongs.
    std::ofstream(file)
        << "[[level]]\nnumber = 1\narena = 3\nwaves = [2]\nmin_distance = 8\nmax_distance = 0\n"
           "single_wave = 4\ntime = 90\n";
    EXPECT_FALSE(load_level_data(file, error));
    EXPECT_EQ(error.rfind(file.string() + ":3: arena: must be the name of an arena", 0), 0u)
        << error;
}

// Expected values come from the same shipped files the scene reads, so editing an arena does not
// break this test. Only a scene that departs from its data does.
TEST(ArenaData, EachLevelIsBuiltInItsArena) {
    auto store = PrefStore::in_memory();
    Prefs::install(store.get());
    Random::seed(5);
    Time::set_scale(1.0f);
    std::string error;
    const auto arenas = load_arenas(arena_data_file(), error);
    const auto levels = load_level_data(level_data_file(), error);
    ASSERT_TRUE(arenas && levels) << error;
    // Each level gets an engine of its own, so the searches below cannot find objects left by the
    // level before.
    for (int level : {1, 2, 3}) {
        Engine engine;
        HeadlessBackend backend(engine);
        register_gameplay_scene(engine);
        // The level is chosen through this static, so it must be set before the scene starts.
        GameManager::level_no = level;
        engine.start_scene("1");
        backend.frame();
        // Levels count from 1 and rows from 0, so level 1 is row 0. This relies on the table
        // listing its levels in order.
        const Arena& want =
            arena_named(*arenas, levels->levels[static_cast<size_t>(level - 1)].arena);
        SceneObject* markers = engine.find_path("SpawnPoints");
        ASSERT_TRUE(markers);
        EXPECT_EQ(markers->children().size(), want.markers.size()) << want.name;
        const game_starter* starter = engine.find_object_of_type<game_starter>();
        ASSERT_TRUE(starter);
        EXPECT_EQ(starter->SpawningPoints.size(), want.markers.size())
            << "the starter places at the arena's markers";
        const glm::vec3 last = markers->children().back()->transform().position();
        EXPECT_NEAR(last.x, want.markers.back().x, 1e-4f);
        EXPECT_NEAR(last.z, want.markers.back().y, 1e-4f);
        size_t cover = 0;
        // Only direct children of World whose name begins with Cover and that have a box collider
        // are counted, so a block that could be walked through would be missed in the total.
        for (const auto& c : engine.find_path("World")->children())
            if (c->name().rfind("Cover", 0) == 0 && c->get<BoxCollider>()) ++cover;
        EXPECT_EQ(cover, want.cover.size());
        const SceneLighting* light = engine.find_object_of_type<SceneLighting>();
        ASSERT_TRUE(light);
        EXPECT_EQ(light->light.fog_density, want.light.fog_density) << want.name;
        // The wall's centre stands half a unit beyond the arena's edge: a size of 20 gives 10 +
        // 0.5 = 10.5.
        EXPECT_EQ(engine.find_path("World/WallEast")->transform().position().x,
                  want.size.x * 0.5f + 0.5f);
    }
    // Both settings outlive the test. The level goes back to 1 for the next test, and the store is
    // uninstalled before it is destroyed on return.
    GameManager::level_no = 1;
    Prefs::install(nullptr);
}

} // namespace
} // namespace th
