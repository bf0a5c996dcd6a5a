// The list of models: what a well-formed list gives the game, and the message for each broken one.
#include "platform/assets/model_manifest.h"
#include "platform/pref_test_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace th {
namespace {

// Puts the text in a file called models.toml in the given folder and returns its path for load.
// The name matters, because the expected messages start with it. The stream is a temporary that
// closes at the end of its statement, so the whole text is on disk before the path is handed on. A
// second call for the same folder replaces the first list.
std::filesystem::path write(const testing::TempDir& dir, const std::string& text) {
    const auto path = dir.path() / "models.toml";
    std::ofstream(path) << text;
    return path;
}

// Loads two entries that differ in their optional fields: the soldier has animations and no size,
// the crate a size and no animations. Leaving either one out is therefore no error.
TEST(ModelManifest, ReadsEachModelsFieldsAndFindsItByName) {
    testing::TempDir dir;
    std::string error;
    const auto m = ModelManifest::load(write(dir, R"(
[[model]]
name = "soldier_yard"
file = "soldier_yard.glb"
kind = "figure"
surface = "flesh"
max_triangles = 3000
animations = ["idle", "walk"]

[[model]]
name = "crate"
file = "crate.glb"
kind = "prop"
surface = "wood"
max_triangles = 200
size = [1.2, 1.2, 1]
)"),
                                       error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->models().size(), 2u);
    // The find call answers with a pointer, null for an unknown name, so the ASSERT below has to
    // come before the fields are read.
    const ModelEntry* s = m->find("soldier_yard");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, ModelEntry::Kind::figure);
    EXPECT_EQ(s->surface, ModelEntry::Surface::flesh);
    EXPECT_EQ(s->animations, (std::vector<std::string>{"idle", "walk"}));
    EXPECT_EQ(s->max_triangles, 3000);
    EXPECT_FALSE(s->size);
    // The file field holds a bare name; path_of joins it to the folder the list itself was loaded
    // from, not to the working directory.
    EXPECT_EQ(m->path_of(*s), dir.path() / "soldier_yard.glb");
    const ModelEntry* c = m->find("crate");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(surface_name(c->surface), "wood");
    ASSERT_TRUE(c->size);
    // The comparison is exact, with no tolerance, and the last number is written as a whole 1 in
    // the list, so whole and fractional numbers may be mixed in one size.
    EXPECT_EQ(*c->size, glm::vec3(1.2f, 1.2f, 1.0f));
    EXPECT_TRUE(c->animations.empty());
    EXPECT_EQ(m->find("barrel"), nullptr);
}

// A field with a bad value is reported at its own line, while a missing field is reported at the
// line of its [[model]] header, as there is no line of its own to name. The case with no file also
// lacks a surface and a budget, so it fixes which of the three is reported first.
TEST(ModelManifest, RefusesABrokenListNamingTheLineAndField) {
    const std::string good =
        "name = \"a\"\nfile = \"a.glb\"\nkind = \"prop\"\nsurface = \"wood\"\nmax_triangles = 10\n";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"no models", "title = \"x\"\n", "models.toml:1: model: no [[model]] tables"},
        {"no file", "[[model]]\nname = \"a\"\nkind = \"prop\"\n", "models.toml:1: file: missing"},
        {"a path out of the folder",
         "[[model]]\nname = \"a\"\nfile = \"../../etc/passwd.glb\"\nkind = \"prop\"\nsurface = "
         "\"wood\"\nmax_triangles = 1\n",
         "models.toml:3: file: must be a plain file name ending .glb"},
        {"a file in a subfolder",
         "[[model]]\nname = \"a\"\nfile = \"sub/a.glb\"\nkind = \"prop\"\nsurface = "
         "\"wood\"\nmax_triangles = 1\n",
         "models.toml:3: file: must be a plain file name ending .glb"},
        {"not a glb",
         "[[model]]\nname = \"a\"\nfile = \"a.gltf\"\nkind = \"prop\"\nsurface = "
         "\"wood\"\nmax_triangles = 1\n",
         "models.toml:3: file: must be a plain file name ending .glb"},
        {"an unknown kind",
         "[[model]]\nname = \"a\"\nfile = \"a.glb\"\nkind = \"car\"\nsurface = "
         "\"wood\"\nmax_triangles = 1\n",
         "models.toml:4: kind: 'car' is none of \"figure\", \"held\", \"hands\", \"prop\", "
         "\"sky\""},
        {"an unknown surface",
         "[[model]]\nname = \"a\"\nfile = \"a.glb\"\nkind = \"prop\"\nsurface = "
         "\"glass\"\nmax_triangles = 1\n",
         "models.toml:5: surface: 'glass' is none of \"ground\", \"metal\", \"wood\", \"sand\", "
         "\"flesh\""},
        {"no budget",
         "[[model]]\nname = \"a\"\nfile = \"a.glb\"\nkind = \"prop\"\nsurface = \"wood\"\n",
         "models.toml:1: max_triangles: missing"},
        {"a budget of nothing",
         "[[model]]\n" + std::string("name = \"a\"\nfile = \"a.glb\"\nkind = \"prop\"\nsurface = "
                                     "\"wood\"\nmax_triangles = 0\n"),
         "models.toml:6: max_triangles: must be a whole number from 1 to 1000000"},
        {"a clip twice", "[[model]]\n" + good + "animations = [\"idle\", \"idle\"]\n",
         "models.toml:7: animations: 'idle' is listed twice"},
        {"a size of two numbers", "[[model]]\n" + good + "size = [1, 2]\n",
         "models.toml:7: size: must be a list of 3 numbers"},
        {"a flat size", "[[model]]\n" + good + "size = [1, 0, 2]\n",
         "models.toml:7: size: must be metres above 0, at most 1000"},
        {"a name twice", "[[model]]\n" + good + "[[model]]\n" + good,
         "models.toml:7: name: 'a' is named twice"},
    };
    // Each case gets its own folder and an empty error, so nothing left by one case can satisfy
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        std::string error;
        EXPECT_FALSE(ModelManifest::load(write(dir, c.text), error));
        ASSERT_FALSE(error.empty());
        // Cuts off the folder in front of the file name, which differs from run to run, and
        // compares all the rest, line number included. If the message lacked the file name, find
        // would give npos and substr would throw.
        EXPECT_EQ(error.substr(error.find("models.toml")), c.message);
    }
}

// One model for each part an arena needs, shared by the two tests below. The fence has a size and
// so can be a wall; the crate deliberately has none, which makes it good as cover and wrong as a
// wall. Giving the crate a size would break the case that expects that refusal. The text ends with
// a newline, so an arena can be appended directly.
const char* dressed_list = R"(
[[model]]
name = "sky"
file = "sky.glb"
kind = "sky"
surface = "ground"
max_triangles = 10

[[model]]
name = "ground"
file = "ground.glb"
kind = "prop"
surface = "sand"
max_triangles = 10
size = [10, 0.01, 10]

[[model]]
name = "fence"
file = "fence.glb"
kind = "prop"
surface = "metal"
max_triangles = 10
size = [4, 3, 0.3]

[[model]]
name = "crate"
file = "crate.glb"
kind = "prop"
surface = "wood"
max_triangles = 10

[[model]]
name = "man"
file = "man.glb"
kind = "figure"
surface = "flesh"
max_triangles = 10
)";

// The fence serves both as wall and as cover, so one model may fill two parts, and the cover list
// keeps the order in which it was written.
TEST(ModelManifest, ReadsHowEachArenaIsDressed) {
    testing::TempDir dir;
    std::string error;
    const auto m = ModelManifest::load(write(dir, std::string(dressed_list) + R"(
[[arena]]
name = "yard"
sky = "sky"
floor = "ground"
wall = "fence"
soldier = "man"
cover = ["crate", "fence"]
)"),
                                       error);
    ASSERT_TRUE(m) << error;
    const ArenaDressing* d = m->dressing("yard");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sky, "sky");
    EXPECT_EQ(d->floor, "ground");
    EXPECT_EQ(d->wall, "fence");
    EXPECT_EQ(d->soldier, "man");
    EXPECT_EQ(d->cover, (std::vector<std::string>{"crate", "fence"}));
    // An arena the list does not dress gives null, not an error or a default.
    EXPECT_EQ(m->dressing("depot"), nullptr);
}

// Every case starts from the same valid models and spoils only the arena part, so the refusal
// comes from checking the arena against the models: that the name exists, that its kind suits the
// part, and that a wall has a size.
TEST(ModelManifest, RefusesAnArenaDressedWithWhatTheListLacksOrCannotUse) {
    const std::string head = "[[arena]]\nname = \"yard\"\n";
    struct Case {
        const char* what;
        std::string arena;
        std::string message;
    } cases[] = {
        {"a sky that is not there",
         head + "sky = \"night\"\nfloor = \"ground\"\nwall = \"fence\"\nsoldier = \"man\"\ncover = "
                "[\"crate\"]\n",
         "sky: there is no model 'night'"},
        {"a soldier who is a prop",
         head + "sky = \"sky\"\nfloor = \"ground\"\nwall = \"fence\"\nsoldier = \"crate\"\ncover = "
                "[\"crate\"]\n",
         "soldier: 'crate' is not a \"figure\" model"},
        {"a wall with no size",
         head + "sky = \"sky\"\nfloor = \"ground\"\nwall = \"crate\"\nsoldier = \"man\"\ncover = "
                "[\"crate\"]\n",
         "wall: the model needs a size to be laid"},
        {"cover that is a sky",
         head + "sky = \"sky\"\nfloor = \"ground\"\nwall = \"fence\"\nsoldier = \"man\"\ncover = "
                "[\"crate\", \"sky\"]\n",
         "cover: 'sky' is not a \"prop\" model"},
        {"no cover",
         head + "sky = \"sky\"\nfloor = \"ground\"\nwall = \"fence\"\nsoldier = \"man\"\n",
         "cover: missing"},
        {"an arena twice",
         head +
             "sky = \"sky\"\nfloor = \"ground\"\nwall = \"fence\"\nsoldier = \"man\"\ncover = "
             "[\"crate\"]\n" +
             head +
             "sky = \"sky\"\nfloor = \"ground\"\nwall = \"fence\"\nsoldier = \"man\"\ncover = "
             "[\"crate\"]\n",
         "name: arena 'yard' is dressed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        std::string error;
        EXPECT_FALSE(ModelManifest::load(write(dir, std::string(dressed_list) + c.arena), error));
        // Without this check a message lacking the separator would slip through to the substr
        // below, where npos + 2 wraps round to 1 and compares a meaningless tail. The first colon
        // followed by a space comes after the line number, so the comparison starts at the field
        // name and the line itself is not tested here.
        ASSERT_NE(error.find(": "), std::string::npos) << error;
        // The message names the line after the file.
        EXPECT_EQ(error.substr(error.find(": ") + 2), c.message);
    }
}

} // namespace
} // namespace th
