// Pointer events on UI elements: clicks on release over the pressed button, drags that leave or
// are taken by a strip, sliders under a finger, hover, cancelled touches and handlers that are off.
#include "engine_fixture.h"

#include "platform/app/camera.h"
#include "platform/app/screen.h"
#include "platform/input/input.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_strip.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace th::testing {

/// Writes every pointer event it gets as "<object>:<event>".
class PointerLog : public Behaviour, public PointerHandler {
    TH_BEHAVIOUR(PointerLog)
  public:
    // Read afresh through pointer_interest(), so a test can narrow it in mid-run to see which
    // events are held back.
    uint8_t interest = press | drag | over;
    std::vector<std::string> events;
    // Kept apart from the event strings so that a test can compare the coordinates with a
    // tolerance.
    glm::vec3 pressed_at{0.0f};
    uint8_t pointer_interest() const override { return interest; }
    void on_pointer_pressed(const PointerEvent& e) override {
        pressed_at = e.world_point;
        note("pressed");
    }
    void on_pointer_released(const PointerEvent&) override { note("released"); }
    void on_pointer_clicked(const PointerEvent&) override { note("clicked"); }
    void on_drag_began(const PointerEvent&) override { note("drag began"); }
    void on_pointer_dragged(const PointerEvent& e) override {
        // Carries the delta as well, so an expected list checks the size of each step and not just
        // that a drag happened.
        note(fmt::format("dragged {},{}", e.delta.x, e.delta.y));
    }
    void on_drag_ended(const PointerEvent&) override { note("drag ended"); }
    void on_pointer_entered(const PointerEvent&) override { note("entered"); }
    void on_pointer_exited(const PointerEvent&) override { note("exited"); }

  private:
    void note(const std::string& what) { events.push_back(what); }
};
TH_OPERATIONS(PointerLog)

namespace {

// Sets up an 800 by 600 screen with a canvas of the same size, a dispatcher, and a Recorder that
// button bindings call by name. A test feeds ScriptedInput, runs a frame so that the input is
// handled, and then reads the Recorder or the element.
class PointerTest : public EngineTest {
  protected:
    PointerTest() : dispatcher(engine), target(engine.create_object("Manager").add<Recorder>()) {
        // Input and Screen keep static state that outlives a test, so it is cleared here and again
        // in the destructor.
        Input::reset();
        Screen::set_size(800, 600);
        canvas_object = &engine.create_object("Canvas");
        Canvas& c = canvas_object->add<Canvas>();
        c.reference_resolution = {800, 600};
        // Without scaling one canvas unit is one pixel, so elements and touches can be given in
        // the same numbers.
        c.scale_with_screen = false;
    }
    ~PointerTest() override {
        Screen::reset();
        Input::reset();
    }
    /// An element with an image, `size` at `at` (its bottom-left corner) in its parent.
    SceneObject& element(const std::string& name, glm::vec2 at, glm::vec2 size,
                         SceneObject* parent = nullptr) {
        SceneObject& o = engine.create_object(name, parent ? parent : canvas_object);
        UiRect& rt = o.add<UiRect>();
        // Anchors and pivot all sit at the bottom-left corner, which makes anchored_position the
        // offset of that corner from the parent's.
        rt.set_anchors({0, 0}, {0, 0});
        rt.pivot = {0, 0};
        rt.anchored_position = at;
        rt.size_offset = size;
        // The image is what a pointer hits. Without it the element would not cover the points
        // inside its rectangle.
        o.add<Image>();
        return o;
    }
    /// A button at (100, 100) to (200, 150) that pokes the manager.
    Button& play_button(SceneObject* parent = nullptr) {
        Button& b = element("Play", {100, 100}, {100, 50}, parent).add<Button>();
        b.on_click.add(Binding::to(target, "poke"));
        return b;
    }

    PointerDispatcher dispatcher;
    // Refers to a component held by the engine in the base class, which outlives this fixture's
    // own members.
    Recorder& target;
    SceneObject* canvas_object = nullptr;
};

// One gesture in terms of both devices, so the click rules are checked alike for each. up takes no
// position: the release happens where the pointer was last.
struct PointerKind {
    const char* name;
    std::function<void(glm::vec2)> down;
    std::function<void(glm::vec2)> move;
    std::function<void()> up;
};
const std::vector<PointerKind>& pointer_kinds() {
    static const std::vector<PointerKind> kinds = {
        {"finger", [](glm::vec2 at) { ScriptedInput::touch_down(4, at); },
         [](glm::vec2 at) { ScriptedInput::touch_move(4, at); },
         [] { ScriptedInput::touch_up(4); }},
        {"mouse",
         [](glm::vec2 at) {
             // mouse_down takes no position, so the mouse has to be moved to the spot first.
             ScriptedInput::mouse_move(at);
             ScriptedInput::mouse_down();
         },
         [](glm::vec2 at) { ScriptedInput::mouse_move(at); }, [] { ScriptedInput::mouse_up(); }},
    };
    return kinds;
}

TEST_F(PointerTest, PressAndReleaseOverAButtonClicksItOnce) {
    Button& b = play_button();
    for (const PointerKind& k : pointer_kinds()) {
        target.pokes = 0;
        k.down({150, 120});
        backend.frame();
        EXPECT_TRUE(b.held()) << k.name;
        EXPECT_EQ(target.pokes, 0) << k.name << ": no click before the release";
        k.move({160, 125}); // a wobble inside the button
        backend.frame();
        k.up();
        backend.frame();
        EXPECT_EQ(target.pokes, 1) << k.name;
        EXPECT_FALSE(b.held()) << k.name;
        backend.frames(3);
        EXPECT_EQ(target.pokes, 1) << k.name << ": one click only";
    }
}

// A click needs the press and the release over the same button; what happens between them does not
// matter. The three gestures break the rule at the release, break it at the press, and then keep
// it despite a detour.
TEST_F(PointerTest, PressThenDragOffDoesNotClick) {
    Button& b = play_button();
    for (const PointerKind& k : pointer_kinds()) {
        target.pokes = 0;
        k.down({150, 120});
        backend.frame();
        k.move({400, 400});
        backend.frame();
        EXPECT_TRUE(b.held()) << k.name << ": still held off the button";
        k.up();
        backend.frame();
        EXPECT_EQ(target.pokes, 0) << k.name;
        EXPECT_FALSE(b.held()) << k.name;

        // Pressed elsewhere and released over the button: no click either.
        k.move({400, 400});
        k.down({400, 400});
        backend.frame();
        k.move({150, 120});
        backend.frame();
        k.up();
        backend.frame();
        EXPECT_EQ(target.pokes, 0) << k.name;

        // Off and back on before the release: it is the same button, so it clicks.
        k.down({150, 120});
        backend.frame();
        k.move({400, 400});
        backend.frame();
        k.move({150, 120});
        backend.frame();
        k.up();
        backend.frame();
        EXPECT_EQ(target.pokes, 1) << k.name;
    }
}

TEST_F(PointerTest, PressesReachTheButtonThroughItsLabelAndPicture) {
    Button& b = play_button();
    SceneObject& label = element("Label", {0, 0}, {100, 50}, &b.object());
    label.add<TextLabel>().pointer_target = false;
    // element gives the label an image too, and it covers the whole button. Both it and the text
    // must let the pointer through.
    label.get<Image>()->pointer_target = false;
    element("Icon", {10, 10}, {20, 20}, &b.object()); // an image that takes hits itself
    // The icon spans (110, 110) to (130, 130), so this tap lands on it. The second tap, at (180,
    // 140), misses the icon and goes through the label.
    ScriptedInput::tap({115, 115});
    backend.frames(2);
    EXPECT_EQ(target.pokes, 1) << "the icon has no handler, so its button gets the press";
    ScriptedInput::tap({180, 140});
    backend.frames(2);
    EXPECT_EQ(target.pokes, 2);
}

TEST_F(PointerTest, AButtonThatIsNotInteractableStopsThePointerButNeverClicks) {
    // Fills the screen below the play button and leaves 9 in last_int when clicked, so a last_int
    // of 0 shows that no press got through.
    Button& under = element("Under", {0, 0}, {800, 600}).add<Button>();
    under.on_click.add(Binding::to(target, "take_int", 9));
    Button& b = play_button();
    b.interactable = false;
    ScriptedInput::tap({150, 120});
    backend.frames(2);
    EXPECT_EQ(target.pokes, 0);
    EXPECT_EQ(target.last_int, 0) << "the press did not fall through to the button below";
    // With the button component off, its image still takes the hit. The press may go up to a
    // parent, as with the icon above, but not to a sibling lying underneath.
    b.enabled = false;
    ScriptedInput::tap({150, 120});
    backend.frames(2);
    EXPECT_EQ(target.last_int, 0) << "its image still covers the point";
    b.object().get<Image>()->enabled = false;
    ScriptedInput::tap({150, 120});
    backend.frames(2);
    EXPECT_EQ(target.last_int, 9) << "with its image off, the press reaches the button below";
    EXPECT_EQ(target.pokes, 0);
}

TEST_F(PointerTest, ACancelledTouchReleasesWithoutAClick) {
    Button& b = play_button();
    ScriptedInput::touch_down(0, {150, 120});
    backend.frame();
    // The finger is still over the button, where an ordinary lift would have clicked.
    ScriptedInput::touch_cancel(0);
    backend.frame();
    EXPECT_FALSE(b.held());
    EXPECT_EQ(target.pokes, 0);
}

TEST_F(PointerTest, TwoFingersClickTwoButtonsAtOnce) {
    play_button();
    Button& other = element("Shop", {500, 100}, {100, 50}).add<Button>();
    other.on_click.add(Binding::to(target, "take_int", 5));
    ScriptedInput::touch_down(0, {150, 120});
    ScriptedInput::touch_down(1, {550, 120});
    backend.frame();
    // Both lifts fall in one frame and in the opposite order to the presses, so each finger must
    // remember its own button.
    ScriptedInput::touch_up(1);
    ScriptedInput::touch_up(0);
    backend.frame();
    EXPECT_EQ(target.pokes, 1);
    EXPECT_EQ(target.last_int, 5);
}

TEST_F(PointerTest, AStripTakesTheDragFromItsButtonsAndMovesItsContent) {
    Screen::set_size(1600, 1200);
    Canvas& c = *canvas_object->get<Canvas>();
    c.scale_with_screen = true; // two pixels a canvas unit
    SceneObject& view = element("Levels", {0, 0}, {800, 600});
    ScrollStrip& strip = view.add<ScrollStrip>();
    // With vertical off, the 18 pixels of upward movement below leave the content's height
    // unchanged.
    strip.vertical = false;
    SceneObject& content = element("Content", {0, 0}, {2000, 300}, &view);
    strip.content = content.get<UiRect>();
    strip.on_drag_begin.add(Binding::to(target, "take_string", std::string("StartDrag")));
    strip.on_drag_end.add(Binding::to(target, "take_string", std::string("EndDrag")));
    Button& level = play_button(&content); // (200, 200) to (400, 300) in pixels

    ScriptedInput::touch_down(0, {300, 250});
    backend.frame();
    ScriptedInput::touch_move(0, {304, 252}); // below the drag threshold
    backend.frame();
    EXPECT_FALSE(strip.dragging());
    // The content moves by this step alone, from 304 to 360. The 4 pixels spent below the
    // threshold are not made up, so it shifts by 56 / 2 = 28 units and not 30.
    ScriptedInput::touch_move(0, {360, 270});
    backend.frame();
    EXPECT_TRUE(strip.dragging());
    EXPECT_EQ(target.last_string, "StartDrag");
    EXPECT_EQ(content.get<UiRect>()->anchored_position, glm::vec2(28, 0))
        << "56 pixels is 28 units, across only";
    ScriptedInput::touch_up(0);
    backend.frame();
    EXPECT_FALSE(strip.dragging());
    EXPECT_EQ(target.last_string, "EndDrag");
    EXPECT_EQ(target.pokes, 0) << "the strip took the drag, so the level button does not click";
    EXPECT_FALSE(level.held());

    // A short tap on the moved button still clicks it.
    ScriptedInput::tap({300 + 56, 250});
    // The button now spans 256 to 456 pixels across, so the tap hits its middle again.
    backend.frames(2);
    EXPECT_EQ(target.pokes, 1);
}

// The value is the finger's share of the width, held to the range: (200 - 100) / 400 of 100 gives
// 25, x = 400 gives 75, and x = 900 is past the right end and gives 100. Once pressed, the slider
// keeps the finger even outside its rectangle.
TEST_F(PointerTest, ASliderFollowsTheFingerAlongItsRectangle) {
    SceneObject& o = element("Zoom", {100, 100}, {400, 40});
    Slider& s = o.add<Slider>();
    s.set_range(0, 100);
    std::vector<float> heard;
    s.on_value_changed.add([&](float v) { heard.push_back(v); });
    ScriptedInput::touch_down(0, {200, 120});
    backend.frame();
    EXPECT_EQ(s.value(), 25.0f);
    ScriptedInput::touch_move(0, {400, 500}); // height does not matter
    backend.frame();
    EXPECT_EQ(s.value(), 75.0f);
    ScriptedInput::touch_move(0, {900, 120});
    backend.frame();
    EXPECT_EQ(s.value(), 100.0f);
    ScriptedInput::touch_up(0);
    backend.frame();
    // The press already sets a value and is heard; the release changes nothing and adds no entry.
    EXPECT_EQ(heard, (std::vector<float>{25.0f, 75.0f, 100.0f}));
}

TEST_F(PointerTest, HandlersHearPressDragAndHoverInOrderAndNothingWhileOff) {
    SceneObject& o = element("Character", {100, 100}, {200, 200});
    PointerLog& log = o.add<PointerLog>();
    ScriptedInput::mouse_move({150, 150});
    backend.frame();
    ScriptedInput::mouse_down();
    backend.frame();
    ScriptedInput::mouse_move({170, 150});
    backend.frame();
    ScriptedInput::mouse_move({170, 150});
    backend.frame(); // no movement, no dragged event
    ScriptedInput::mouse_move({150, 160});
    // Move and release arrive in the same frame, and the drag step must still be reported before
    // the release. The click follows although a drag began, because the pointer is over the same
    // object.
    ScriptedInput::mouse_up();
    backend.frame();
    ScriptedInput::mouse_move({500, 500});
    backend.frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"entered", "pressed", "drag began",
                                                    "dragged 20,0", "dragged -20,10", "released",
                                                    "clicked", "drag ended", "exited"}));

    log.events.clear();
    log.set_enabled(false);
    ScriptedInput::mouse_move({150, 150});
    ScriptedInput::mouse_down();
    backend.frame();
    ScriptedInput::mouse_up();
    backend.frame();
    EXPECT_TRUE(log.events.empty());

    // Only the interests a handler names reach it; a finger's hover ends as it lifts.
    log.set_enabled(true);
    log.interest = PointerHandler::over;
    // Takes the mouse off the element before the list is cleared, so that the finger's entry and
    // exit are the only hover changes recorded.
    ScriptedInput::mouse_move({500, 500});
    backend.frame();
    Input::set_touch_from_mouse(true);
    log.events.clear();
    ScriptedInput::touch_down(2, {150, 150});
    backend.frame();
    // The finger lifts without moving away, so "exited" comes from the lift itself. The press and
    // release go unreported because interest names only over.
    ScriptedInput::touch_up(2);
    backend.frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"entered", "exited"}));
}

TEST_F(PointerTest, FingersOnACollidersObjectReachTheHandlerOnItsRoot) {
    SceneObject& cam = engine.create_object("Camera");
    // Colliders are hit by a ray through the camera carrying this tag; the last case below hides
    // it, and the tap then finds nothing.
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    SceneObject& character = engine.create_object("Character");
    character.transform().set_local_position({0, 0, 10});
    PointerLog& log = character.add<PointerLog>();
    SceneObject& arm = engine.create_object("Arm", &character);
    // A layer of its own lets a later case leave just this layer out of collider_mask.
    arm.set_layer(8);
    arm.add<BoxCollider>().size = {2, 2, 2};

    ScriptedInput::touch_down(0, {400, 300}); // the middle of the screen looks at the arm
    backend.frame();
    // over() names the object whose collider was hit, while the events go to the handler on its
    // parent.
    EXPECT_EQ(dispatcher.over(0), &arm);
    ScriptedInput::touch_move(0, {430, 300}); // still on the arm, about half a unit from its middle
    backend.frame();
    ScriptedInput::touch_move(0, {600, 300}); // off it, 3.5 units to the side at its depth
    backend.frame();
    EXPECT_EQ(dispatcher.over(0), nullptr);
    ScriptedInput::touch_up(0);
    backend.frame();
    // The drag goes on after the finger leaves the arm: in that frame "exited" comes first and
    // then the step of 170 pixels.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"entered", "pressed", "drag began", "dragged 30,0",
                                        "exited", "dragged 170,0", "released", "drag ended"}))
        << "released off the arm, so no click";

    // Each set_up runs just before its tap and stays in force for the cases that follow, so the
    // one case that reaches the arm has to come first.
    struct Case {
        const char* what;
        std::function<void()> set_up;
        bool reaches;
    };
    // clang-format off
    const Case cases[] = {
        {"a tap on the arm", [] {}, true},
        {"its layer left out", [&] { dispatcher.collider_mask = ~Physics::layer_bit(8); }, false},
        {"colliders not asked for", [&] { dispatcher.hit_colliders = false; }, false},
        {"a UI image in front", [&] { element("Crosshair", {380, 280}, {40, 40}); }, false},
        {"no main camera", [&] { cam.set_active(false); }, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        c.set_up();
        log.events.clear();
        ScriptedInput::tap({400, 300});
        backend.frames(2);
        if (c.reaches)
            EXPECT_EQ(log.events, (std::vector<std::string>{"entered", "pressed", "released",
                                                            "clicked", "exited"}))
                << c.what;
        else
            EXPECT_TRUE(log.events.empty()) << c.what;
    }
    ScriptedInput::tap({20, 20});
    backend.frames(2);
    EXPECT_TRUE(log.events.empty()) << "nothing there";
}

TEST_F(PointerTest, AColliderEventSaysWhereTheRayMetIt) {
    engine.create_object("Camera").set_tag(Camera::main_tag);
    engine.find_with_tag(Camera::main_tag)->add<Camera>();
    SceneObject& crate = engine.create_object("Crate");
    crate.transform().set_local_position({0, 0, 10});
    crate.add<BoxCollider>().size = {2, 2, 2};
    PointerLog& log = crate.add<PointerLog>();
    // The middle of the screen looks straight along z, so x and y are 0. The crate is centred at
    // 10 and is 2 deep, which puts its near face at 10 - 1 = 9.
    ScriptedInput::touch_down(0, {400, 300});
    backend.frame();
    EXPECT_NEAR(log.pressed_at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(log.pressed_at.y, 0.0f, 1e-3f);
    EXPECT_NEAR(log.pressed_at.z, 9.0f, 1e-3f) << "the crate's near face";
}

} // namespace
} // namespace th::testing
