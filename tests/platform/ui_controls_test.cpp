// Sliders and toggles (held values, events only on change), button listeners (order, replacing
// them, owners that die), bindings by operation name and the check of every binding in a tree.
#include "engine_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_strip.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_bindings.h"

#include <cmath>

namespace th::testing {
namespace {

// Drives sliders, toggles and buttons through their setters and click calls, and watches the
// effect through callbacks that append to local lists and through a Recorder on 'Manager' that
// bindings reach by operation name. A binding that cannot run shows up in two ways: as a log line
// when the event fires, or as text from problem() and UiBindings::problems() without firing
// anything. Tests that destroy an object run a frame before they look at the result.
class UiControlsTest : public EngineTest {
  protected:
    // The base class is built first, so engine is ready for use in these initialisers.
    UiControlsTest()
        : target_object(engine.create_object("Manager")), target(target_object.add<Recorder>()) {}
    // Must stay declared before target: members are initialised in declaration order, and target
    // is taken from this object.
    SceneObject& target_object;
    Recorder& target;
};

TEST_F(UiControlsTest, ASliderHoldsItsValueInRangeAndReportsOnlyChanges) {
    Slider& s = engine.create_object("Volume").add<Slider>();
    std::vector<float> heard;
    s.on_value_changed.add([&](float v) { heard.push_back(v); });
    struct Step {
        float set;
        float value;
        // Events this one step must cause, empty when the clamped value equals the one already
        // held. Clamping comes before the comparison: after 1.5 has become 1, setting 7 clamps to
        // 1 again and is silent.
        std::vector<float> heard;
    };
    // clang-format off
    const Step steps[] = {
        {0.25f, 0.25f, {0.25f}}, {0.25f, 0.25f, {}}, {1.5f, 1.0f, {1.0f}},
        {7.0f, 1.0f, {}},        {-3.0f, 0.0f, {0.0f}}, {0.0f, 0.0f, {}},
    };
    // clang-format on
    for (const Step& st : steps) {
        // Only the list of events is emptied; the slider carries its value into the next step, so
        // reordering the steps would change which of them count as a change.
        heard.clear();
        s.set_value(st.set);
        EXPECT_EQ(s.value(), st.value) << "set " << st.set;
        EXPECT_EQ(heard, st.heard) << "set " << st.set;
    }

    heard.clear();
    s.set_value_without_event(0.5f);
    EXPECT_EQ(s.value(), 0.5f);
    EXPECT_TRUE(heard.empty());

    // The 0.5 held so far lies below the new minimum of 1, so the range change itself moves the
    // value and has to report it like any other change.
    s.set_range(1.0f, 10.0f);
    EXPECT_EQ(s.value(), 1.0f) << "a new range pulls the value in";
    EXPECT_EQ(heard, std::vector<float>{1.0f});
    // The value is 1 here, already whole; the clear that follows leaves only the events of the
    // three calls below.
    s.set_whole_numbers(true);
    heard.clear();
    s.set_value(3.4f);
    s.set_value(3.6f);
    s.set_value(3.9f);
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 4.0f}))
        << "whole numbers: 3.9 rounds to the 4 it already has";
    // Measured from the minimum, not from zero: the value 4 in the range 1 to 10 gives (4 - 1) /
    // (10 - 1).
    EXPECT_NEAR(s.normalized_value(), 3.0f / 9.0f, 1e-6f);

    LogCapture log;
    heard.clear();
    // NaN compares unequal to everything, so a plain "has it changed" test would let it through.
    // It has to be refused before that: the 4 stays, no event goes out and the log names the
    // slider.
    s.set_value(std::nanf(""));
    EXPECT_EQ(s.value(), 4.0f);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log.contains("slider 'Volume'"));
}

TEST_F(UiControlsTest, ASliderBindingGetsTheNewValueAndTheFillFollowsIt) {
    SceneObject& o = engine.create_object("Sensitivity");
    Slider& s = o.add<Slider>();
    UiRect& fill = engine.create_object("Fill", &o).add<UiRect>();
    UiRect& handle = engine.create_object("Handle", &o).add<UiRect>();
    s.fill_rect = &fill;
    s.handle_rect = &handle;
    // with_value hands the event's own value to the operation, while the plain binding on the next
    // line calls poke without it. One set_value must reach both.
    s.on_value_changed.add(Binding::with_value(target, "take_float"));
    s.on_value_changed.add(Binding::to(target, "poke"));
    s.set_value(0.75f);
    EXPECT_EQ(target.last_float, 0.75f);
    EXPECT_EQ(target.pokes, 1);
    // The fill spans from the start of the track to the value, here 0 to 0.75, while the handle
    // has both anchors on the value. Quarters are exact in a float, so plain equality works.
    EXPECT_EQ(fill.anchor_min.x, 0.0f);
    EXPECT_EQ(fill.anchor_max.x, 0.75f);
    EXPECT_EQ(handle.anchor_min.x, 0.75f);
    EXPECT_EQ(handle.anchor_max.x, 0.75f);
    // The anchors are read only after the next set_value, which places both rectangles for the new
    // direction. With y pointing up, 0.25 measured from the top puts the fill between 1 - 0.25 =
    // 0.75 and 1, and the handle at 0.75.
    s.direction = Slider::Direction::top_to_bottom;
    s.set_value(0.25f);
    EXPECT_EQ(fill.anchor_min.y, 0.75f);
    EXPECT_EQ(fill.anchor_max.y, 1.0f);
    EXPECT_EQ(handle.anchor_min.y, 0.75f);
}

TEST_F(UiControlsTest, AToggleReportsOnlyChangesAndShowsItsCheckmark) {
    SceneObject& o = engine.create_object("Music");
    Toggle& t = o.add<Toggle>();
    Image& mark = engine.create_object("Check", &o).add<Image>();
    t.checkmark = &mark;
    t.set_on_without_event(false);
    EXPECT_FALSE(mark.enabled) << "setting the state it has brings a new checkmark into line";
    std::vector<bool> heard;
    t.on_value_changed.add([&](bool on) { heard.push_back(on); });
    t.set_on(true);
    // Repeats the state the toggle already has, so it must add nothing to heard.
    t.set_on(true);
    EXPECT_TRUE(mark.enabled);
    t.on_pointer_clicked({});
    EXPECT_FALSE(t.is_on());
    EXPECT_FALSE(mark.enabled);
    // Turns the toggle on without an entry in heard, so that the refused click below has an "on"
    // state to leave alone.
    t.set_on_without_event(true);
    t.interactable = false;
    t.on_pointer_clicked({});
    EXPECT_TRUE(t.is_on()) << "a toggle that is not interactable keeps its state";
    // Five calls were made since the listener was added, but only the first set_on and the first
    // click count. The repeat, the silent set and the refused click leave no entry.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(UiControlsTest, AClickRunsBindingsAndCallbacksInOrderAndTheyCanBeReplaced) {
    SceneObject& o = engine.create_object("Play");
    Button& b = o.add<Button>();
    std::vector<std::string> ran;
    b.on_click.add([&] { ran.push_back("first callback"); });
    b.on_click.add(Binding::to(target, "take_int", 7));
    // Reads last_int when it runs, not when it is added, so the 7 in its text proves that the
    // binding before it had already been called.
    b.on_click.add([&] { ran.push_back("second callback " + std::to_string(target.last_int)); });
    EXPECT_TRUE(b.click());
    EXPECT_EQ(ran, (std::vector<std::string>{"first callback", "second callback 7"}));

    // A listener that rewires its own button: the run in progress finishes, the next uses the new
    // list.
    ran.clear();
    b.on_click.remove_all();
    b.on_click.add([&] {
        ran.push_back("rewire");
        // Empties the list, this callback included, while click() is still going through it. The
        // run in progress must therefore not depend on the live list, or "old listener" would be
        // lost.
        b.on_click.remove_all();
        b.on_click.add(Binding::to(target, "poke"));
    });
    b.on_click.add([&] { ran.push_back("old listener"); });
    b.click();
    EXPECT_EQ(ran, (std::vector<std::string>{"rewire", "old listener"}));
    // The poke binding was added during the run, so it has to wait for the next click.
    EXPECT_EQ(target.pokes, 0);
    b.click();
    b.click();
    EXPECT_EQ(target.pokes, 2);
    EXPECT_EQ(ran.size(), 2u) << "the replaced listeners never ran again";
    EXPECT_EQ(b.on_click.size(), 1u);

    b.interactable = false;
    // click() answers whether the button took the click. Here interactable refuses it, further
    // down the inactive object does, and pokes stays at 2 through both.
    EXPECT_FALSE(b.click());
    b.interactable = true;
    o.set_active(false);
    EXPECT_FALSE(b.click());
    EXPECT_EQ(target.pokes, 2);
}

TEST_F(UiControlsTest, ACallbackWithAnOwnerStopsWhenTheOwnerIsDestroyed) {
    Button& b = engine.create_object("Close").add<Button>();
    SceneObject& panel = engine.create_object("Panel");
    Recorder& owner = panel.add<Recorder>();
    int runs = 0;
    // The callback itself never touches owner; passing owner ties the callback's life to it, and
    // runs shows whether it was still called.
    b.on_click.add(owner, [&] { ++runs; });
    b.click();
    engine.destroy(panel);
    // A frame passes between the destroy and the second click, so this covers the state after that
    // frame, not a click made right after destroy. From here on panel and owner must not be used.
    backend.frame();
    b.click();
    EXPECT_EQ(runs, 1);
}

TEST_F(UiControlsTest, AClickBoundToAMissingOperationLogsOneLineAndRunsNothing) {
    SceneObject& canvas = engine.create_object("HUD");
    SceneObject& o = engine.create_object("PauseButton", &canvas);
    Button& b = o.add<Button>();
    // A name the Recorder does not have is accepted when the binding is made; the failure appears
    // only when the click tries to run it.
    b.on_click.add(Binding::to(target, "paused_btn_presed"));
    LogCapture log;
    // Still true: the button took the click, even though its one binding could not run.
    EXPECT_TRUE(b.click());
    // ASSERT rather than EXPECT, because the messages below read lines[0], which needs at least
    // one line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("click on 'HUD/PauseButton'")) << log.lines[0];
    EXPECT_TRUE(log.contains("'paused_btn_presed'")) << log.lines[0];
    EXPECT_TRUE(log.contains("Recorder on 'Manager'")) << log.lines[0];
    EXPECT_EQ(target.pokes, 0);
}

TEST_F(UiControlsTest, ABindingResolvesOnlyWithItsTargetItsOperationAndTheRightArgument) {
    SceneObject& gone_object = engine.create_object("Gone");
    Recorder& gone = gone_object.add<Recorder>();
    // Made while its target is alive and used in the table after the target is gone, so the
    // binding itself has to notice the loss. The reference gone must not be touched after the
    // frame.
    const Binding to_gone = Binding::to(gone, "poke");
    engine.destroy(gone_object);
    backend.frame();

    struct Case {
        const char* what;
        Binding binding;
        // Kind of value the event carries, none for a click. A binding with a fixed argument
        // ignores it, which is why take_int with 3 also resolves on an event that carries a float.
        ArgKind event_value;
        // Part of the text problem() must give; the rest of the wording is free.
        const char* problem; // empty: resolves
    };
    // clang-format off
    const Case cases[] = {
        {"plain", Binding::to(target, "poke"), ArgKind::none, ""},
        {"fixed int", Binding::to(target, "take_int", 3), ArgKind::none, ""},
        {"slider value", Binding::with_value(target, "take_float"), ArgKind::real, ""},
        {"fixed argument on a value event", Binding::to(target, "take_int", 3), ArgKind::real, ""},
        {"no such operation", Binding::to(target, "nothing_here"), ArgKind::none,
         "has no operation 'nothing_here'"},
        {"missing argument", Binding::to(target, "take_int"), ArgKind::none, "takes int"},
        {"wrong argument", Binding::to(target, "poke", 1), ArgKind::none,
         "takes no argument, the binding gives int"},
        {"value of the wrong kind", Binding::with_value(target, "take_float"), ArgKind::boolean,
         "takes float"},
        {"value from a click", Binding::with_value(target, "take_float"), ArgKind::none,
         "this event has none"},
        {"destroyed target", to_gone, ArgKind::none, "no longer exists"},
        {"never set", Binding{}, ArgKind::none, "not set"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string p = c.binding.problem(c.event_value);
        // Wrapped in a string_view to test the characters; comparing the bare pointer with ""
        // would compare addresses.
        if (std::string_view(c.problem).empty())
            EXPECT_TRUE(p.empty()) << c.what << ": " << p;
        else
            EXPECT_NE(p.find(c.problem), std::string::npos) << c.what << ": " << p;
        // The two questions must agree: a binding resolves exactly when it has no problem to tell.
        EXPECT_EQ(c.binding.resolves(c.event_value), p.empty()) << c.what;
    }
}

TEST_F(UiControlsTest, TheTreeCheckNamesEveryBrokenBindingAndOnlyThose) {
    SceneObject& menu = engine.create_object("Menu");
    SceneObject& settings = engine.create_object("Settings", &menu);
    settings.set_active(false); // hidden panels are checked too
    Button& ok = engine.create_object("Ok", &menu).add<Button>();
    ok.on_click.add(Binding::to(target, "poke"));
    // A plain callback has no operation name that could be wrong, so the check must pass over it.
    ok.on_click.add([] {});
    Button& broken = engine.create_object("Broken", &settings).add<Button>();
    broken.on_click.add(Binding::to(target, "pokee"));
    Slider& slider = engine.create_object("Slider", &settings).add<Slider>();
    slider.on_value_changed.add(Binding::with_value(target, "take_float"));
    // Shares its event with a sound binding, so the check has to judge each binding by itself and
    // not each control.
    slider.on_value_changed.add(Binding::with_value(target, "take_string"));
    Toggle& toggle = engine.create_object("Toggle", &menu).add<Toggle>();
    toggle.on_value_changed.add(Binding::with_value(target, "take_bool"));
    ScrollStrip& strip = engine.create_object("Strip", &menu).add<ScrollStrip>();
    strip.on_drag_begin.add(Binding::to(target, "poke"));
    strip.on_drag_end.add(Binding::to(target, "EndDrag"));

    const std::vector<std::string> problems = UiBindings::problems(menu);
    // The exact count carries the "only those" half: three problems, each matched to a broken
    // binding below, leave no room for a complaint about a sound one.
    ASSERT_EQ(problems.size(), 3u);
    // Both texts must occur in the same problem, so that a right place beside another binding's
    // operation does not pass.
    auto mentions = [&](const std::string& a, const std::string& b) {
        for (const std::string& p : problems)
            if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("click on 'Menu/Settings/Broken'", "'pokee'"));
    EXPECT_TRUE(mentions("value change on 'Menu/Settings/Slider'", "'take_string'"));
    EXPECT_TRUE(mentions("drag end on 'Menu/Strip'", "'EndDrag'"));
}

} // namespace
} // namespace th::testing
