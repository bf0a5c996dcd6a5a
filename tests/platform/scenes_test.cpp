// Scene switching, background loads, kept objects and templates.
#include "engine_fixture.h"

namespace th::testing {
namespace {

// Each test starts in "preloading" with three small scenes and one template registered, and
// follows events through the recorders placed on their objects.
class ScenesTest : public EngineTest {
  protected:
    ScenesTest() {
        // Each scene builds one root named after it, so "main_menu" gives "root_of_main_menu". The
        // lambda copies the pointer `name`, which points to a literal and so stays valid whenever
        // the scene is built.
        for (const char* name : {"preloading", "main_menu", "1"})
            engine.register_scene(name, [name](Engine& e) {
                e.create_object(std::string("root_of_") + name).add<Recorder>();
            });
        // Only the root carries the tag, so counting "Flesh" objects counts copies of the
        // template.
        engine.register_template({"soldier", [](Engine& e) -> SceneObject& {
                                      SceneObject& root = e.create_object("soldier");
                                      root.set_tag("Flesh");
                                      root.add<Recorder>();
                                      e.create_object("gun", &root).add<Recorder>();
                                      return root;
                                  }});
        engine.start_scene("preloading");
    }
};

TEST_F(ScenesTest, LoadSwitchesAtTheEndOfTheFrame) {
    Recorder* r = engine.find_object_of_type<Recorder>();
    bool asked = false;
    // The callback asks for the load in the middle of a frame, where the old scene must still be
    // active and whole. `r` belongs to that scene, so it must not be used once the frame has
    // ended.
    r->on_frame_do = [&](Recorder&) {
        if (asked) return;
        asked = true;
        engine.load_scene("main_menu");
        EXPECT_EQ(engine.active_scene(), "preloading")
            << "the switch waits for the end of the frame";
        EXPECT_NE(engine.find_path("root_of_preloading"), nullptr);
    };
    backend.frame();
    EXPECT_EQ(engine.active_scene(), "main_menu");
    EXPECT_EQ(engine.find_path("root_of_preloading"), nullptr);
    EXPECT_EQ(count("root_of_preloading:destroyed"), 1);
    EXPECT_EQ(count("root_of_main_menu:shown"), 1);
    // The new root is shown during the switch, but its first frame event waits for the next frame.
    EXPECT_EQ(count("root_of_main_menu:first"), 0);
    backend.frame();
    EXPECT_EQ(count("root_of_main_menu:first"), 1);
}

TEST_F(ScenesTest, BackgroundLoadHoldsAtExactlyPointNineUntilAllowed) {
    std::shared_ptr<SceneLoad> load = engine.load_scene_async("main_menu");
    ASSERT_TRUE(load);
    // With switching held back, the load may get ready but must not replace the scene.
    load->set_allow_switch(false);
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        backend.frame();
        seen.push_back(load->progress());
    }
    EXPECT_FLOAT_EQ(seen[0], 0.3f);
    // The hold value is compared exactly, not approximately, so code that tests for 0.9f can rely
    // on it.
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(seen[i], 0.9f) << "frame " << i;
    EXPECT_FALSE(load->done());
    EXPECT_EQ(engine.active_scene(), "preloading");
    load->set_allow_switch(true);
    // Giving permission changes nothing by itself; the switch takes place in the next frame.
    EXPECT_EQ(engine.active_scene(), "preloading");
    backend.frame();
    EXPECT_TRUE(load->done());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.active_scene(), "main_menu");
}

TEST_F(ScenesTest, KeptObjectsSurviveTwoLoadsAndAReload) {
    SceneObject& ads = engine.create_object("ads");
    ads.set_tag("ads_obj");
    engine.create_object("child", &ads).add<Recorder>();
    // Only the root is marked, and its child has to survive along with it.
    engine.keep_across_loads(ads);
    ObjectHandle h(&ads);
    // Each request is followed by a frame because the switch happens at its end.
    engine.load_scene("main_menu");
    backend.frame();
    engine.load_scene("1");
    backend.frame();
    engine.reload_scene();
    backend.frame();
    EXPECT_EQ(engine.active_scene(), "1");
    EXPECT_TRUE(h);
    EXPECT_EQ(engine.find_with_tag("ads_obj"), &ads);
    EXPECT_EQ(count("child:destroyed"), 0);
    EXPECT_EQ(count("root_of_1:created"), 2) << "the reload builds the scene afresh";
    EXPECT_NE(engine.find_path("ads/child"), nullptr);
    const auto roots = engine.roots();
    EXPECT_EQ(roots.back(), &ads) << "kept objects come after the scene's own";
}

TEST_F(ScenesTest, UnknownSceneOrTemplateIsLoggedAndChangesNothing) {
    LogCapture log;
    engine.load_scene("nowhere");
    EXPECT_EQ(engine.load_scene_async("nowhere"), nullptr);
    EXPECT_EQ(engine.instantiate("dragon", {}, {}), nullptr);
    EXPECT_EQ(engine.instantiate(SceneTemplate{"empty", {}}, {}, {}), nullptr);
    // A mistaken switch would show only after a frame, so one is run before checking the active
    // scene.
    backend.frame();
    EXPECT_EQ(engine.active_scene(), "preloading");
    EXPECT_TRUE(log.contains("no scene named 'nowhere'; staying in 'preloading'"));
    EXPECT_TRUE(log.contains("no template named 'dragon'"));
    EXPECT_TRUE(log.contains("cannot copy template 'empty'"));
}

TEST_F(ScenesTest, TemplateIsCopiedAtAPositionAndOrientationAndWakesAsOne) {
    const glm::quat facing = Transform::from_euler({0, 90, 0});
    // Clears what the starting scene recorded, leaving only the new copy's events to compare.
    journal().clear();
    SceneObject* s = engine.instantiate("soldier", {5, 0, 3}, facing);
    ASSERT_NE(s, nullptr);
    // The root is created and shown before its child, parent first.
    EXPECT_EQ(journal(), (std::vector<std::string>{"soldier:created", "soldier:shown",
                                                   "gun:created", "gun:shown"}));
    EXPECT_FLOAT_EQ(s->transform().position().x, 5.0f);
    // A quarter turn about the y axis makes the copy face along positive x; the tolerance allows
    // for rounding in the rotation.
    EXPECT_NEAR(s->transform().forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(engine.find_all_with_tag("Flesh").size(), 1u);
    SceneObject* again = engine.instantiate("soldier", {0, 0, 0}, {1, 0, 0, 0});
    EXPECT_NE(again, s);
    EXPECT_EQ(engine.find_all_with_tag("Flesh").size(), 2u);
}

} // namespace
} // namespace th::testing
