// The game's clips: every clip of the manifest is a file that reads with its real length, the
// folder holds nothing else, names are kept inside the folder, and the voice player's queue waits
// the real length of a loaded line.
#include "audio_fixture.h"

#include "audio/game_clips.h"
#include "audio/interactive_sound_player.h"

#include <fstream>
#include <regex>
#include <set>

namespace th::testing {
namespace {

/// Clip names in the manifest's tables (rows that start with a name in backticks).
std::set<std::string> manifest() {
    std::ifstream in(GameClips::folder() / "README.md");
    std::set<std::string> names;
    const std::regex row(R"(^\| `([a-z0-9_]+)` \|)");
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, row)) names.insert(m[1]);
    return names;
}

class ClipsTest : public AudioTest {
  protected:
    ClipsTest() { GameClips::forget(); }
};

TEST_F(ClipsTest, EveryClipOfTheManifestLoadsWithItsLength) {
    const std::set<std::string> names = manifest();
    ASSERT_GT(names.size(), 60u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const ClipRef clip = GameClips::load(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sample_rate(), 22050);
        EXPECT_GT(clip->length(), 0.02);
        const bool loop = name == "menu_music" || name == "level_music";
        EXPECT_LT(clip->length(), loop ? 20.0 : 3.5);
    }
}

TEST_F(ClipsTest, TheFolderHoldsOnlyTheClipsOfTheManifest) {
    const std::set<std::string> names = manifest();
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(GameClips::folder()))
        if (entry.path().extension() == ".ogg") files.insert(entry.path().stem().string());
    EXPECT_EQ(files, names);
}

TEST_F(ClipsTest, SpokenLinesLastAsLongAsTheyAreSpoken) {
    // Trimmed of silence, a short shout is well under a long sentence.
    const ClipRef shout = GameClips::load("open_fire");
    const ClipRef sentence = GameClips::load("mission_accom_2");
    ASSERT_TRUE(shout && sentence);
    EXPECT_GT(shout->length(), 0.3);
    EXPECT_LT(shout->length(), 1.5);
    EXPECT_GT(sentence->length(), 1.5 * shout->length());
    // The samples are real sound, not silence.
    float peak = 0.0f;
    for (float s : shout->samples())
        peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.5f);
}

TEST_F(ClipsTest, NumberedListsRunUpToTheFirstMissingNumber) {
    const auto accomplished = GameClips::load_numbered("mission_accom");
    ASSERT_EQ(accomplished.size(), 2u);
    EXPECT_EQ(accomplished[1]->name(), "mission_accom_2");
    const auto left = GameClips::load_numbered("mans_left", 0);
    ASSERT_EQ(left.size(), 11u);
    EXPECT_EQ(left[3]->name(), "mans_left_3");
    EXPECT_TRUE(GameClips::load_numbered("no_such_list").empty());
}

TEST_F(ClipsTest, AClipIsReadOnceAndShared) {
    const ClipRef a = GameClips::load("click");
    EXPECT_EQ(GameClips::load("click"), a);
    GameClips::forget();
    const ClipRef b = GameClips::load("click");
    EXPECT_NE(b, a);
    EXPECT_EQ(b->frames(), a->frames());
}

TEST_F(ClipsTest, NamesOutsideTheFolderOrWithoutAFileAreRefused) {
    for (const std::string name :
         {"../levels", "/etc/passwd", "Click", "click.ogg", "", "no_such_clip"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(GameClips::load(name), nullptr);
        EXPECT_FALSE(GameClips::exists(name));
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(ClipsTest, TheQueueWaitsTheRealLengthOfALoadedLine) {
    SceneObject& o = engine.create_object("voice");
    o.add<AudioSource>();
    auto& voice = o.add<interactive_sound_player>();
    voice.open_fire = GameClips::load("open_fire");
    voice.try_again = GameClips::load("try_again");
    ASSERT_TRUE(voice.open_fire && voice.try_again);
    backend.frame();
    engine.send_message(o, "play_open_fire");
    const double asked = Time::time();
    engine.send_message(o, "play_try_again");
    while (device.count("try_again") == 0 && Time::time() < asked + 5.0)
        backend.frame();
    ASSERT_EQ(device.count("try_again"), 1);
    EXPECT_NEAR(device.plays().back().game_time - asked, voice.open_fire->length(), 1.5 / 60.0);
}

} // namespace
} // namespace th::testing
