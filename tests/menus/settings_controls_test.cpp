// The player's settings controls: the sensitivity and speed sliders and what they save, the
// character turned by sideways drags only, the random tip and the scripted health-bar check.
#include "menu_fixture.h"

#include "menus/player_speed_slider.h"
#include "menus/rotating_characters.h"
#include "menus/saved_keys.h"
#include "menus/sensitivity_value.h"
#include "menus/show_random_texts.h"
#include "menus/tester.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/input/scripted_input.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/ui/binding.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <set>

namespace th::testing {
namespace {

class SettingsControlsTest : public MenuTest {
  protected:
    /// A hidden settings object with a 0-to-1 slider wired to `op` of `B`.
    template <class B> B& slider_with(const char* op) {
        // The object starts hidden so that a test can set the behaviour's fields, or the saved
        // values, before showing it sets the behaviour going.
        SceneObject& o = object("Slider", false);
        slider = &o.add<Slider>();
        B& b = o.add<B>();
        // The operation is bound by name, so `op` has to match the spelling the behaviour uses.
        slider->on_value_changed.add(Binding::to(b, op));
        return b;
    }
    // Null until slider_with has run; the component belongs to the scene object, not to the
    // fixture.
    Slider* slider = nullptr;
};

TEST_F(SettingsControlsTest, AFreshSensitivitySliderSavesOneAndShowsHalf) {
    auto& s = slider_with<sensitivity_value>("on_slider_change");
    s.sen_slider = slider;
    s.object().set_active(true);
    // The fallback of -1 tells a value that was really saved from a key that is still absent.
    EXPECT_FLOAT_EQ(Prefs::get_float("sen_value", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);

    // clang-format off
    const struct { float moved_to, saved, shown; } rows[] = {
        {0.0f, 0.1f, 0.05f}, {1.0f, 2.0f, 1.0f}, {0.25f, 0.5f, 0.25f}, {0.5f, 1.0f, 0.5f}, {0.02f, 0.1f, 0.05f},
    };
    // clang-format on
    for (const auto& r : rows) {
        // The saved value is twice the slider's position but at least 0.1, and the slider then
        // shows half of what was saved. A move to 0.02 gives 0.04, which is raised to 0.1 and
        // shown as 0.05.
        SCOPED_TRACE(r.moved_to);
        // Setting the value fires the bound operation, which saves and moves the slider back to
        // the saved value's half. That second position must give the same saved value: 0.05
        // doubles to 0.1 again.
        slider->set_value(r.moved_to);
        EXPECT_FLOAT_EQ(Prefs::get_float("sen_value"), r.saved);
        EXPECT_FLOAT_EQ(slider->value(), r.shown);
    }
}

TEST_F(SettingsControlsTest, TheSensitivitySliderShowsTheFirstRunValueAsAQuarter) {
    // The value has to be stored before the object is shown, because showing it is what loads the
    // slider.
    Prefs::set_float("sen_value", 0.5f);
    auto& s = slider_with<sensitivity_value>("on_slider_change");
    s.sen_slider = slider;
    s.object().set_active(true);
    backend.frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // Loading moves the slider, and that must leave the saved value as it was.
    EXPECT_FLOAT_EQ(Prefs::get_float("sen_value"), 0.5f);
}

TEST_F(SettingsControlsTest, TheSpeedSliderSavesItsPositionAndSetsTheWalkingSpeed) {
    FPSRigidBodyWalker& walker = object("Player").add<FPSRigidBodyWalker>();
    auto& s = slider_with<PlayerSpeedSlider>("OnSliderChange");
    s.PlayerWalker = &walker;
    s.object().set_active(true);
    // The test never sets sen_slider; the behaviour has to find the slider by itself.
    EXPECT_EQ(s.sen_slider.get(), slider);
    EXPECT_FLOAT_EQ(Prefs::get_float("PlayerSen", -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The walking speed is 19 times the slider's position: 0.5 gives 9.5 and 1 gives 19.
    EXPECT_FLOAT_EQ(walker.walkSpeed, 9.5f);

    slider->set_value(1.0f);
    EXPECT_FLOAT_EQ(Prefs::get_float("PlayerSen"), 1.0f);
    EXPECT_FLOAT_EQ(walker.walkSpeed, 19.0f);
    slider->set_value(0.0f);
    // Unlike the sensitivity there is no lower limit, so a slider at zero saves zero and stops the
    // walker.
    EXPECT_FLOAT_EQ(Prefs::get_float("PlayerSen"), 0.0f);
    EXPECT_FLOAT_EQ(walker.walkSpeed, 0.0f);

    // Shown again later, it takes the saved value.
    Prefs::set_float("PlayerSen", 0.3f);
    // The stored value is read again each time the object is shown, not just the first time; 0.3
    // gives a speed of 19 * 0.3 = 5.7.
    s.object().set_active(false);
    s.object().set_active(true);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_NEAR(walker.walkSpeed, 5.7f, 1e-5f);
}

TEST_F(SettingsControlsTest, WithoutAWalkerTheSpeedSliderStillSaves) {
    auto& s = slider_with<PlayerSpeedSlider>("OnSliderChange");
    // PlayerWalker is left unset here, so saving must not depend on having a walker to update.
    s.object().set_active(true);
    slider->set_value(0.8f);
    EXPECT_FLOAT_EQ(Prefs::get_float("PlayerSen"), 0.8f);
}

class RotatingCharactersTest : public MenuTest {
  protected:
    // The dispatcher takes the engine, which the base fixture has already built by this point.
    RotatingCharactersTest() : pointers(engine) {
        SceneObject& canvas = object("Canvas");
        canvas.add<Canvas>();
        SceneObject& pad = object("TurnPad", true, &canvas);
        auto& r = pad.add<UiRect>();
        r.size_offset = {600, 400};
        pad.add<Image>();
        model = &object("Soldier");
        turner = &pad.add<RotatingCharacters>();
        turner->Character = model;
    }
    /// The model's turn about its vertical axis, in degrees from -180 to 180.
    float yaw() const {
        // An angle past 180 is brought round to its negative twin, so 330 reads as -30 and turns
        // to either side can be compared directly.
        const float y = model->transform().local_euler().y;
        return y > 180.0f ? y - 360.0f : y;
    }
    /// A finger lands at `from` and moves through `steps`, one frame each, then lifts.
    void drag(glm::vec2 from, const std::vector<glm::vec2>& steps) {
        ScriptedInput::touch_down(0, from);
        backend.frame();
        for (glm::vec2 p : steps) {
            ScriptedInput::touch_move(0, p);
            backend.frame();
        }
        // The extra frames let the lift be handled before the next drag uses finger 0 again.
        ScriptedInput::touch_up(0);
        backend.frames(2);
    }
    PointerDispatcher pointers;
    SceneObject* model = nullptr;
    RotatingCharacters* turner = nullptr;
};

TEST_F(RotatingCharactersTest, OnlySidewaysDragFramesTurnTheModelTenDegreesEach) {
    const glm::vec2 c{640, 360};
    // The steps are offsets from the start, so the frames move 40, 40 and -140 vertically and
    // nothing sideways.
    drag(c, {c + glm::vec2(0, 40), c + glm::vec2(0, 80), c + glm::vec2(0, -60)});
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f);

    // Three frames to the right, each any distance: -10 degrees each.
    drag(c, {c + glm::vec2(30, 0), c + glm::vec2(31, 5), c + glm::vec2(200, 5)});
    EXPECT_NEAR(yaw(), -30.0f, 1e-3f);

    // The middle frame is purely vertical and adds nothing, so two frames to the left turn the
    // model +20, from -30 to -10.
    drag(c, {c + glm::vec2(-50, 0), c + glm::vec2(-50, 30), c + glm::vec2(-60, 30)});
    EXPECT_NEAR(yaw(), -10.0f, 1e-3f);
}

TEST_F(RotatingCharactersTest, TheTurnsAreAboutTheModelsOwnUpAxis) {
    // Tipping the model over first makes its own up axis differ from the world's, so a turn about
    // the wrong one would show.
    model->transform().set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    turner->RotateRight();
    // The turn stands on the right of the product, which applies it in the model's own axes before
    // the tilt.
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means the two agree.
    EXPECT_NEAR(std::fabs(glm::dot(model->transform().local_rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(SettingsControlsTest, ARandomTipComesFromTheListAndAnEmptyListChangesNothing) {
    const std::vector<std::string> tips = {"a", "b", "c"};
    std::set<std::string> seen;
    // The fixture seeds the random numbers with a fixed value, and forty picks from three tips
    // leave ample room for each to turn up.
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = object("Tip" + std::to_string(i));
        auto& label = o.add<TextLabel>();
        auto& tip = o.add<show_random_texts>();
        tip.texts = tips;
        backend.frame();
        // random_number keeps the index that was picked, which ties the label to one entry of the
        // list.
        EXPECT_EQ(label.text, tips[static_cast<size_t>(tip.random_number)]);
        seen.insert(label.text);
    }
    EXPECT_EQ(seen.size(), 3u);

    SceneObject& one = object("One");
    auto& one_label = one.add<TextLabel>();
    one.add<show_random_texts>().texts = {"only"};
    SceneObject& none = object("None");
    auto& none_label = none.add<TextLabel>();
    none_label.text = "as authored";
    none.add<show_random_texts>();
    backend.frame();
    EXPECT_EQ(one_label.text, "only");
    EXPECT_EQ(none_label.text, "as authored");
}

TEST_F(SettingsControlsTest, TheHealthBarCheckSendsItsThreeValuesOnTime) {
    LogCapture log;
    SceneObject& bar = object("HealthBar");
    MessageLog& heard = bar.add<MessageLog>();
    auto& check = object("Tester").add<tester>();
    check.health_bar_obj = &bar;
    // Runs frames until the engine's clock reaches a time counted from its start, so the calls
    // must come in rising order. The cap of 2000 frames ends the wait if that time is not reached.
    const auto at = [&](double seconds) {
        backend.frames_until([&] { return engine.time() >= seconds; }, 2000);
    };
    // Looking just before and just after pins the first message to about 2 seconds and the second
    // to about 5. The third is only required to have come by 10.2.
    at(1.9);
    EXPECT_TRUE(heard.heard.empty());
    at(2.1);
    EXPECT_EQ(heard.heard, std::vector<std::string>{"change_health:70"});
    EXPECT_EQ(check.health, 70);
    EXPECT_TRUE(log.contains("called 1"));
    at(4.9);
    EXPECT_EQ(heard.heard.size(), 1u);
    at(5.1);
    EXPECT_EQ(check.health, 35);
    at(10.2);
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"change_health:70", "change_health:35",
                                                     "change_health:0"}));
    EXPECT_EQ(check.health, 0);
    EXPECT_TRUE(log.contains("called 3"));
}

} // namespace
} // namespace th::testing
