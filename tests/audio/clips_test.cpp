// The game's clips: every clip of the manifest is a file that reads with its real length, the
// folder holds nothing else, every file is loaded by a scene, each is as loud as its kind should
// be (a click under a shot), the music loops never fall silent, names are kept inside the folder,
// and the voice player's queue waits the real length of a loaded line.
#include "audio_fixture.h"

#include "audio/game_clips.h"
#include "audio/interactive_sound_player.h"
#include "level/game_manager.h"
#include "platform/app/game_data.h"
#include "platform/pref_test_dir.h"
#include "scenes/gameplay_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/preloading_scene.h"

#include <ebur128.h>
#include <fnmatch.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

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

std::set<std::string> shipped() {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(GameClips::folder()))
        if (entry.path().extension() == ".ogg") files.insert(entry.path().stem().string());
    return files;
}

/// A kind of clip of data/audio/loudness.txt: how it is measured, its target, its clips.
struct LoudnessKind {
    std::string kind;
    bool integrated = false;
    double target = 0.0;
    std::vector<std::string> patterns;
};

std::vector<LoudnessKind> loudness_kinds() {
    std::ifstream in(GameClips::folder() / "loudness.txt");
    std::vector<LoudnessKind> kinds;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        LoudnessKind k;
        std::string measure;
        words >> k.kind >> measure >> k.target;
        k.integrated = measure == "integrated";
        for (std::string p; words >> p;)
            k.patterns.push_back(p);
        kinds.push_back(std::move(k));
    }
    return kinds;
}

const LoudnessKind* kind_of(const std::vector<LoudnessKind>& kinds, const std::string& name) {
    for (const LoudnessKind& k : kinds)
        for (const std::string& p : k.patterns)
            if (fnmatch(p.c_str(), name.c_str(), 0) == 0) return &k;
    return nullptr;
}

struct Loudness {
    double integrated = -HUGE_VAL;
    double momentary_max = -HUGE_VAL;
    double peak_db = -HUGE_VAL;
};

/// Measured as the clip generator measures: 400 ms windows looked at every 10 ms, the clip
/// followed by 400 ms of quiet.
Loudness measure(const AudioClip& clip) {
    ebur128_state* st = ebur128_init(static_cast<unsigned>(clip.channels()),
                                     static_cast<unsigned long>(clip.sample_rate()),
                                     EBUR128_MODE_I | EBUR128_MODE_M);
    Loudness out;
    std::vector<float> samples = clip.samples();
    samples.resize(
        samples.size() + static_cast<size_t>(clip.sample_rate() * 4 / 10 * clip.channels()), 0.0f);
    const size_t step = static_cast<size_t>(clip.sample_rate() / 100);
    const size_t frames = samples.size() / static_cast<size_t>(clip.channels());
    double peak = 0.0;
    for (float s : samples)
        peak = std::max(peak, static_cast<double>(std::abs(s)));
    for (size_t at = 0; at < frames; at += step) {
        const size_t n = std::min(step, frames - at);
        ebur128_add_frames_float(st, samples.data() + at * static_cast<size_t>(clip.channels()), n);
        double m = 0.0;
        if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS)
            out.momentary_max = std::max(out.momentary_max, m);
    }
    ebur128_loudness_global(st, &out.integrated);
    ebur128_destroy(&st);
    out.peak_db = peak > 0.0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
    return out;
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
        const bool loop =
            name == "menu_music" || name == "level_music" || name.starts_with("ambience_");
        EXPECT_LT(clip->length(), loop ? 20.0 : 3.5);
    }
}

TEST_F(ClipsTest, TheFolderHoldsOnlyTheClipsOfTheManifest) {
    EXPECT_EQ(shipped(), manifest());
}

// A clip is used when a scene gives it to something that plays it; every scene of the game is
// assembled and started here, so a clip added to the folder needs only its loading in a scene.
TEST_F(ClipsTest, EveryShippedClipIsLoadedByAScene) {
    register_preloading_scene(engine);
    register_main_menu_scene(engine);
    register_gameplay_scene(engine);
    for (const char* scene : {"preloading", "main_menu", "1"}) {
        engine.start_scene(scene);
        backend.frame();
    }
    // The first levels are fought in the yard, the depot and the street, each with its own air.
    for (int level : {2, 3}) {
        GameManager::level_no = level;
        engine.start_scene("1");
        backend.frame();
    }
    GameManager::level_no = 1;
    const std::vector<std::string> loaded = GameClips::loaded();
    const std::set<std::string> used(loaded.begin(), loaded.end());
    for (const std::string& clip : shipped())
        EXPECT_TRUE(used.contains(clip)) << clip << " is shipped, but no scene loads it";
}

TEST_F(ClipsTest, EveryClipIsAsLoudAsItsKindAndAClickStaysUnderAShot) {
    const std::vector<LoudnessKind> kinds = loudness_kinds();
    ASSERT_GE(kinds.size(), 5u);
    std::map<std::string, std::pair<double, double>> range; // kind: quietest, loudest
    for (const std::string& name : shipped()) {
        SCOPED_TRACE(name);
        const LoudnessKind* kind = kind_of(kinds, name);
        ASSERT_NE(kind, nullptr) << "loudness.txt gives no kind";
        const ClipRef clip = GameClips::load(name);
        ASSERT_NE(clip, nullptr);
        const Loudness l = measure(*clip);
        const double have = kind->integrated ? l.integrated : l.momentary_max;
        EXPECT_LT(l.peak_db, -0.2) << "no peak reaches full scale";
        // A clip whose peak held it back may be quieter than its kind, never louder.
        if (l.peak_db > -2.0)
            EXPECT_LT(have, kind->target + 1.0);
        else
            EXPECT_NEAR(have, kind->target, 1.0);
        auto [it, fresh] = range.try_emplace(kind->kind, have, have);
        it->second = {std::min(it->second.first, have), std::max(it->second.second, have)};
    }
    ASSERT_TRUE(range.contains("click") && range.contains("shot") && range.contains("voice") &&
                range.contains("music"));
    EXPECT_LT(range["click"].second + 6.0, range["shot"].first)
        << "the loudest click is well under the quietest shot";
    EXPECT_LT(range["button"].second, range["shot"].first);
    EXPECT_LT(range["music"].second, range["voice"].first) << "the voice stands over the music";
}

TEST_F(ClipsTest, TheMusicLoopsNeverFallSilent) {
    for (const char* name : {"level_music", "menu_music"}) {
        SCOPED_TRACE(name);
        const ClipRef clip = GameClips::load(name);
        ASSERT_NE(clip, nullptr);
        const std::vector<float>& s = clip->samples();
        double total = 0.0;
        for (float v : s)
            total += static_cast<double>(v) * v;
        const double rms_db = 10.0 * std::log10(total / static_cast<double>(s.size()));
        // 50 ms windows all round the loop, the seam included.
        const size_t window = static_cast<size_t>(clip->sample_rate() / 20);
        double quietest = HUGE_VAL;
        for (size_t at = 0; at < s.size(); at += window / 2) {
            double sum = 0.0;
            for (size_t i = 0; i < window; ++i) {
                const double v = s[(at + i) % s.size()];
                sum += v * v;
            }
            quietest =
                std::min(quietest, 10.0 * std::log10(sum / static_cast<double>(window) + 1e-20));
        }
        EXPECT_GT(quietest, rms_db - 15.0) << "a gap of near silence in the loop";
    }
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

TEST_F(ClipsTest, AfterReadingTheWholeFolderTheClipsThereAreKnownFromItsListing) {
    // A folder of three clips, one numbered list of two among them.
    const testing::TempDir dir;
    const std::filesystem::path audio = dir.path() / "audio";
    std::filesystem::create_directories(audio / "folder_1.ogg");
    for (const char* name : {"click", "mission_accom_1", "mission_accom_2"})
        std::filesystem::copy_file(GameClips::folder() / (std::string(name) + ".ogg"),
                                   audio / (std::string(name) + ".ogg"));
    set_game_data_dir(dir.path());
    EXPECT_EQ(GameClips::load_all(), 3);
    std::filesystem::remove(audio / "click.ogg");
    const struct {
        const char* name;
        bool listed;
    } cases[] = {{"click", true},     {"mission_accom_2", true}, {"mission_accom_3", false},
                 {"folder_1", false}, {"no_such_clip", false},   {"../click", false}};
    for (const auto& c : cases)
        EXPECT_EQ(GameClips::exists(c.name), c.listed) << c.name << ": as the folder was listed";
    EXPECT_EQ(GameClips::load_numbered("mission_accom").size(), 2u);
    // Another folder is asked itself; so is this one once the listing is forgotten.
    set_game_data_dir({});
    EXPECT_TRUE(GameClips::exists("menu_music"));
    set_game_data_dir(dir.path());
    GameClips::forget();
    EXPECT_FALSE(GameClips::exists("click"));
    EXPECT_TRUE(GameClips::exists("mission_accom_1"));
    set_game_data_dir({});
}

TEST_F(ClipsTest, WithoutReadingTheWholeFolderItIsListedAtTheFirstQuestion) {
    const testing::TempDir dir;
    const std::filesystem::path audio = dir.path() / "audio";
    std::filesystem::create_directories(audio);
    std::filesystem::copy_file(GameClips::folder() / "click.ogg", audio / "beep_1.ogg");
    set_game_data_dir(dir.path());
    EXPECT_TRUE(GameClips::exists("beep_1"));
    EXPECT_FALSE(GameClips::exists("click")) << "the listing follows the data folder";
    // A file that appears after the listing is seen once the clips are forgotten.
    std::filesystem::copy_file(audio / "beep_1.ogg", audio / "beep_2.ogg");
    EXPECT_EQ(GameClips::load_numbered("beep").size(), 1u);
    GameClips::forget();
    EXPECT_EQ(GameClips::load_numbered("beep").size(), 2u);
    set_game_data_dir({});
    EXPECT_TRUE(GameClips::exists("click"));
    EXPECT_FALSE(GameClips::exists("beep_1"));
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
