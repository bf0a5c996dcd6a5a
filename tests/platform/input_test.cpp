// Touch phases over frames, keys and mouse buttons for exactly one frame, touch from the mouse,
// the key axes, and when fed events take effect.
#include "engine_fixture.h"

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

namespace th::testing {
namespace {

// Input keeps its state in static calls rather than in an object, so these tests share it and the
// fixture clears it at both ends. The tests follow one pattern: queue events through
// ScriptedInput, run backend.frame() to apply them, then read Input. A check placed between the
// feed and the frame still sees the old state.
class InputTest : public EngineTest {
  protected:
    InputTest() { Input::reset(); }
    ~InputTest() override { Input::reset(); }

    /// "began@(x,y)" style summary of touch `id` this frame, or "none".
    static std::string seen(int id) {
        // The lookup goes by finger id, not by position in the touch list. A missing finger
        // becomes the string "none", so an unexpected absence fails a comparison instead of
        // dereferencing null.
        const Touch* t = Input::find_touch(id);
        if (!t) return "none";
        // The phase's numeric value is the index here, so these names must stay in the order of
        // TouchPhase's enumerators and grow with them.
        static const char* names[] = {"began", "moved", "stationary", "ended", "cancelled"};
        return fmt::format("{}@({},{})d({},{})", names[static_cast<int>(t->phase)], t->position.x,
                           t->position.y, t->delta.x, t->delta.y);
    }
};

// Touch 3 is carried from landing to removal by a table, one frame per row. The rows with an empty
// feed matter as much as the others: they show that moved falls back to stationary, and that a
// move to the position already held, (15,18), counts as no movement.
TEST_F(InputTest, OneFingerGoesThroughEveryPhaseOneFrameAtATime) {
    struct Step {
        std::function<void()> feed;
        std::string expect;
    };
    // clang-format off
    const std::vector<Step> steps = {
        {[] { ScriptedInput::touch_down(3, {10, 20}); }, "began@(10,20)d(0,0)"},
        {[] {}, "stationary@(10,20)d(0,0)"},
        {[] { ScriptedInput::touch_move(3, {15, 18}); }, "moved@(15,18)d(5,-2)"},
        {[] {}, "stationary@(15,18)d(0,0)"},
        {[] { ScriptedInput::touch_move(3, {15, 18}); }, "stationary@(15,18)d(0,0)"},
        {[] {
             // Two moves in one frame merge into one. The delta runs from last frame's position,
             // (15,18) to (20,30), giving (5,12); measured from the intermediate (16,18) it would
             // be (4,12).
             ScriptedInput::touch_move(3, {16, 18});
             ScriptedInput::touch_move(3, {20, 30});
         },
         "moved@(20,30)d(5,12)"},
        {[] { ScriptedInput::touch_up(3); }, "ended@(20,30)d(0,0)"},
        {[] {}, "none"},
    };
    // clang-format on
    for (size_t i = 0; i < steps.size(); ++i) {
        // The feed has to come before the frame, because queued events are applied when a frame
        // starts.
        steps[i].feed();
        backend.frame();
        EXPECT_EQ(seen(3), steps[i].expect) << "step " << i;
    }
    // An ended touch stays listed for the frame that reports it and is gone in the next, so the
    // list is empty again here.
    EXPECT_EQ(Input::touch_count(), 0);
}

TEST_F(InputTest, EventsFedBeforeAFrameWaitForItsStart) {
    ScriptedInput::touch_down(1, {5, 5});
    EXPECT_EQ(Input::touch_count(), 0);
    backend.frame();
    EXPECT_EQ(Input::touch_count(), 1);
}

TEST_F(InputTest, ATapBetweenTwoFramesIsSeenBeganThenEnded) {
    // The tap queues a landing and a lift at once. The lift is put off to the second frame, since
    // a touch shows a single phase per frame and one of the two would otherwise be lost.
    ScriptedInput::tap({40, 50}, 7);
    backend.frame();
    EXPECT_EQ(seen(7), "began@(40,50)d(0,0)");
    backend.frame();
    EXPECT_EQ(seen(7), "ended@(40,50)d(0,0)");
    backend.frame();
    EXPECT_EQ(seen(7), "none");
}

TEST_F(InputTest, FingersKeepTheOrderTheyLandedInAndTheirOwnPhases) {
    // The higher id lands first on purpose: a list sorted by id would put finger 2 at index 0 and
    // fail the checks below.
    ScriptedInput::touch_down(5, {1, 1});
    backend.frame();
    ScriptedInput::touch_down(2, {2, 2});
    ScriptedInput::touch_move(5, {3, 1});
    backend.frame();
    ASSERT_EQ(Input::touch_count(), 2);
    EXPECT_EQ(Input::touch(0).id, 5);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::moved);
    EXPECT_EQ(Input::touch(1).id, 2);
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::began);
    // The cancelled finger keeps index 0 for the frame that reports it. One frame later it is
    // removed and finger 2 moves down from index 1 to 0, so code that follows a finger across
    // frames needs its id, not its index.
    ScriptedInput::touch_cancel(5);
    backend.frame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::cancelled);
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::stationary);
    backend.frame();
    ASSERT_EQ(Input::touch_count(), 1);
    EXPECT_EQ(Input::touch(0).id, 2);
    LogCapture log;
    // An index past the end gives a touch with id 0 and a log line. Since 0 is also a usable
    // finger id, the id alone does not reveal the mistake.
    EXPECT_EQ(Input::touch(4).id, 0);
    EXPECT_TRUE(log.contains("no touch at index 4"));
}

TEST_F(InputTest, KeyAndButtonEdgesLastExactlyOneFrame) {
    // Two kinds of query are compared: key_down, key_up, mouse_pressed and mouse_released report a
    // change for one frame, while key_held and mouse_held report the state for as long as it
    // lasts.
    ScriptedInput::key_down(Key::space);
    ScriptedInput::mouse_down(MouseButton::right);
    backend.frame();
    EXPECT_TRUE(Input::key_down(Key::space));
    EXPECT_TRUE(Input::key_held(Key::space));
    EXPECT_TRUE(Input::mouse_pressed(MouseButton::right));
    EXPECT_TRUE(Input::mouse_held(MouseButton::right));
    EXPECT_FALSE(Input::mouse_held(MouseButton::left));
    ScriptedInput::key_down(Key::space); // a repeat of a held key is no new press
    backend.frame();
    EXPECT_FALSE(Input::key_down(Key::space));
    EXPECT_TRUE(Input::key_held(Key::space));
    EXPECT_FALSE(Input::mouse_pressed(MouseButton::right));
    // In the frame of a release the up edge is true and held is already false, so the two do not
    // overlap.
    ScriptedInput::key_up(Key::space);
    ScriptedInput::mouse_up(MouseButton::right);
    backend.frame();
    EXPECT_TRUE(Input::key_up(Key::space));
    EXPECT_FALSE(Input::key_held(Key::space));
    EXPECT_TRUE(Input::mouse_released(MouseButton::right));
    backend.frame();
    EXPECT_FALSE(Input::key_up(Key::space));
    EXPECT_FALSE(Input::mouse_released(MouseButton::right));
}

TEST_F(InputTest, AKeyPressedAndReleasedBetweenFramesIsHeldForOneFrame) {
    // A press queues a down and an up for the same key, which cannot share a frame without hiding
    // the press. Frame 1 shows E down, frame 2 E up together with Q down, frame 3 Q up.
    ScriptedInput::key_press(Key::e);
    ScriptedInput::key_press(Key::q); // queued behind the release of E, so it waits a frame too
    backend.frame();
    EXPECT_TRUE(Input::key_down(Key::e));
    EXPECT_TRUE(Input::key_held(Key::e));
    EXPECT_FALSE(Input::key_held(Key::q));
    backend.frame();
    EXPECT_TRUE(Input::key_up(Key::e));
    EXPECT_FALSE(Input::key_held(Key::e));
    EXPECT_TRUE(Input::key_down(Key::q));
    backend.frame();
    EXPECT_TRUE(Input::key_up(Key::q));
    EXPECT_FALSE(Input::key_held(Key::q));
}

TEST_F(InputTest, TheLeftButtonStandsInForTouchZeroWhenAsked) {
    Input::set_touch_from_mouse(true);
    // The move is queued ahead of the button, so the touch begins at (100,200) with no delta from
    // wherever the mouse was before.
    ScriptedInput::mouse_move({100, 200});
    ScriptedInput::mouse_down();
    backend.frame();
    EXPECT_EQ(seen(0), "began@(100,200)d(0,0)");
    ScriptedInput::mouse_move({110, 190});
    backend.frame();
    EXPECT_EQ(seen(0), "moved@(110,190)d(10,-10)");
    EXPECT_EQ(Input::mouse_delta(), glm::vec2(10, -10));
    ScriptedInput::mouse_up();
    backend.frame();
    EXPECT_EQ(seen(0), "ended@(110,190)d(0,0)");
    ScriptedInput::mouse_move({0, 0});
    backend.frame();
    EXPECT_EQ(Input::touch_count(), 0) << "a free mouse is no finger";

    // With the option off, the same button press is still reported as a mouse press but adds no
    // touch.
    Input::set_touch_from_mouse(false);
    ScriptedInput::mouse_down();
    backend.frame();
    EXPECT_TRUE(Input::mouse_pressed(MouseButton::left));
    EXPECT_EQ(Input::touch_count(), 0);
}

TEST_F(InputTest, AxesFollowTheirKeysAtOnceOrAtTheirRate) {
    // No axis has been defined by this test, so these are the axes Input starts with. They jump
    // straight to full value, and D and the up arrow are on their positive sides.
    ScriptedInput::key_down(Key::d);
    ScriptedInput::key_down(Key::up);
    backend.frame();
    EXPECT_EQ(Input::axis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::axis("Vertical"), 1.0f);
    ScriptedInput::key_down(Key::left); // both ways at once cancel out
    backend.frame();
    EXPECT_EQ(Input::axis("Horizontal"), 0.0f);
    ScriptedInput::key_up(Key::d);
    backend.frame();
    EXPECT_EQ(Input::axis("Horizontal"), -1.0f);

    // 3 units a second at 60 frames a second: 0.05 a frame, reaching 1 after 20 frames.
    Input::define_axis("Horizontal", AxisKeys{{Key::a}, {Key::d}, 3.0f, true});
    // The new definition has only A and D as its keys. Left is let go and a frame is run so that
    // the timed climb starts from a released axis.
    ScriptedInput::key_up(Key::left);
    backend.frame();
    ScriptedInput::key_down(Key::d);
    backend.frames(4);
    EXPECT_NEAR(Input::axis("Horizontal"), 0.2f, 1e-5f);
    // The raw value ignores the rate and is already at 1 while the smoothed one has climbed to 4 *
    // 0.05 = 0.2.
    EXPECT_EQ(Input::axis_raw("Horizontal"), 1.0f);
    // By now 34 frames have passed, which would add up to 1.7, so this also checks that the value
    // stops at 1.
    backend.frames(30);
    EXPECT_EQ(Input::axis("Horizontal"), 1.0f);
    // Snapping drops the old 1 to zero before the first step towards A, giving -0.05. Without it
    // the value would only have eased down to 0.95.
    ScriptedInput::key_up(Key::d);
    ScriptedInput::key_down(Key::a);
    backend.frame();
    EXPECT_NEAR(Input::axis("Horizontal"), -0.05f, 1e-5f) << "a reversal snaps through zero";

    LogCapture log;
    EXPECT_EQ(Input::axis("Sideways"), 0.0f);
    // The repeated query is there for the count below: an unknown name gives 0 both times but is
    // logged once.
    EXPECT_EQ(Input::axis("Sideways"), 0.0f);
    EXPECT_EQ(log.count("no axis named 'Sideways'"), 1);
}

TEST_F(InputTest, EveryBehaviourOfAFrameSeesTheInputOfThatFrame) {
    SceneObject& o = engine.create_object("reader");
    Recorder& r = o.add<Recorder>();
    std::vector<int> counts;
    r.on_frame_do = [&](Recorder&) {
        counts.push_back(Input::touch_count());
        // Feeding on the first call alone leaves a single touch, so the counts recorded by the two
        // frames come out as 0 and then 1.
        if (counts.size() == 1) ScriptedInput::touch_down(0, {1, 1}); // fed mid-frame
    };
    backend.frame();
    EXPECT_EQ(Input::touch_count(), 0) << "an event fed during a frame waits for the next one";
    backend.frame();
    EXPECT_EQ(counts, (std::vector<int>{0, 1}));
}

TEST(InputEngine, ANewEngineStartsWithNoInput) {
    {
        // The inner scope destroys the first engine before the second is made. It is left with a
        // finger down and a key held, so there is something that could leak.
        Engine first;
        ScriptedInput::touch_down(0, {1, 1});
        ScriptedInput::key_down(Key::w);
        first.step(1.0f / 60);
        ASSERT_EQ(Input::touch_count(), 1);
    }
    Engine second;
    EXPECT_EQ(Input::touch_count(), 0);
    EXPECT_FALSE(Input::key_held(Key::w));
    // Stepping once more shows that no event is left waiting in the queue either, which the checks
    // before it could not tell.
    second.step(1.0f / 60);
    EXPECT_EQ(Input::touch_count(), 0);
}

} // namespace
} // namespace th::testing
