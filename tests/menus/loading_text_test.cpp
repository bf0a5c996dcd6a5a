// The loading screen as it is drawn: the 1.8-second wait in game time, the percentages from 0 to
// 100 with "99" held for 15 frames and the bar at 0.98 meanwhile, "100" and the full bar for a
// frame, the switch, the reload of the active scene, and an unknown scene.
#include "menu_fixture.h"

#include "menus/loading_text.h"
#include "platform/core/scene_load.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <functional>

namespace th::testing {
namespace {

class LoadingTextTest : public MenuTest {
  protected:
    LoadingTextTest() {
        engine.register_scene("here", [this](Engine&) { build(); });
        engine.register_scene("there", [this](Engine& e) {
            e.create_object("ThereRoot");
            ++there_built;
        });
        engine.start_scene("here");
    }
    void build() {
        ++here_built;
        SceneObject& o = object("Loading", false);
        bar = &object("Bar", true, &o).add<Image>();
        label = &object("Percentage", true, &o).add<TextLabel>();
        screen = &o.add<loading_text>();
        screen->loading_bar = bar;
        screen->percentage_loaded = label;
    }
    /// Shows the screen and asks it to load `scene` the way callers do.
    void ask(const std::string& scene) {
        screen->object().set_active(true);
        engine.send_message(screen->object(), "start_loading", scene);
    }
    struct Frame {
        std::string text;
        float fill;
    };
    /// Runs frames until scene `until_scene` is in (at most `limit`); the label and bar of each
    /// frame of the loading screen that is drawn (a frame that ends in a scene switch is not).
    std::vector<Frame> follow(const std::string& until_scene, int limit = 400) {
        std::vector<Frame> drawn;
        for (int i = 0; i < limit && engine.active_scene() != until_scene; ++i) {
            backend.frame();
            if (engine.scene_started() && engine.active_scene() == "here")
                drawn.push_back({label->text, bar->fill_amount()});
        }
        return drawn;
    }

    int here_built = 0;
    int there_built = 0;
    Image* bar = nullptr;
    TextLabel* label = nullptr;
    loading_text* screen = nullptr;
};

TEST_F(LoadingTextTest, ShowsZeroToHundredHoldingNinetyNineForFifteenFrames) {
    ask("there");
    const std::vector<Frame> frames = follow("there");
    ASSERT_EQ(engine.active_scene(), "there");
    EXPECT_EQ(there_built, 1);

    // Nothing is loaded for 1.8 s and one more frame.
    size_t first = 0;
    while (first < frames.size() && frames[first].text.empty())
        ++first;
    EXPECT_NEAR(static_cast<double>(first), 1.8 * 60 + 1, 2.0);

    std::vector<std::string> texts;
    for (size_t i = first; i < frames.size(); ++i)
        texts.push_back(frames[i].text);
    std::vector<std::string> expected = {"0", "33", "66"};
    for (int i = 0; i < loading_text::hold_frames; ++i)
        expected.push_back("99");
    expected.push_back("100");
    EXPECT_EQ(texts, expected);
    for (size_t i = first + 3; i + 1 < frames.size(); ++i)
        EXPECT_FLOAT_EQ(frames[i].fill, 0.98f) << i;
    EXPECT_FLOAT_EQ(frames.back().fill, 1.0f) << "the last frame drawn shows the bar full";
}

TEST_F(LoadingTextTest, TheBarFillsThroughTheWaitAndNeverRunsBack) {
    ask("there");
    const std::vector<Frame> frames = follow("there");
    ASSERT_GT(frames.size(), 120u);
    // Half-way through the wait the bar already shows part of the load.
    EXPECT_GT(frames[54].fill, 0.1f);
    EXPECT_LT(frames[54].fill, frames[104].fill);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i].fill, frames[i - 1].fill) << "frame " << i;
}

TEST_F(LoadingTextTest, TheWaitCountsGameTime) {
    Time::set_scale(0.0f);
    ask("there");
    backend.frames(300);
    EXPECT_EQ(screen->pending(), nullptr);
    Time::set_scale(1.0f);
    follow("there");
    EXPECT_EQ(engine.active_scene(), "there");
}

TEST_F(LoadingTextTest, StartLoadingLoadedReloadsTheActiveScene) {
    screen->object().set_active(true);
    engine.send_message(screen->object(), "start_loading_loaded");
    ASSERT_TRUE(backend.frames_until([&] { return here_built == 2; }, 400));
    EXPECT_EQ(engine.active_scene(), "here");
    EXPECT_EQ(there_built, 0);
}

TEST_F(LoadingTextTest, AHiddenScreenIsNotAskedAndAnUnknownSceneKeepsThisOne) {
    engine.send_message(screen->object(), "start_loading", std::string("there"));
    backend.frames(200);
    EXPECT_EQ(engine.active_scene(), "here");

    LogCapture log;
    ask("nowhere");
    backend.frames(200);
    EXPECT_EQ(engine.active_scene(), "here");
    EXPECT_EQ(screen->pending(), nullptr);
    EXPECT_TRUE(log.contains("nowhere"));
}

TEST_F(LoadingTextTest, ShowingRemembersTheAdObject) {
    SceneObject& ads = object("ads_obj");
    ads.set_tag("ads_obj");
    screen->object().set_active(true);
    EXPECT_EQ(screen->ads_obj.get(), &ads);
    EXPECT_FALSE(screen->loaded);
}

} // namespace
} // namespace th::testing
