// What the desktop does to the HUD's controls and what is fed to input both reach the input
// recorder, and their record lines read back to the very same events, floats to the bit.
#include "desktop_fixture.h"

#include "app/replay_event.h"
#include "platform/backends/desktop/desktop_controls.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"

#include <cstring>

namespace th::testing {
namespace {

// Turns events into replay lines and checks both directions. The fixture listens to the recorder
// and appends the text of every input and control event to one list, which the first test compares
// with the exact lines expected. The second needs no engine: it builds events of each kind, writes
// them, parses them and compares, then feeds in malformed lines that must be refused.
class ControlRecordingTest : public DesktopTest {
  protected:
    ControlRecordingTest() {
        build_hud();
        paths[DesktopAction::fire] = {"HudCanvas/GamePlayCanvas/FireButton"};
        controls = std::make_unique<DesktopControls>(engine, paths);
        // Both listeners write to the same list, so the order between raw input and control events
        // is kept as well as the order within each. They capture this fixture, so they must not
        // outlive it.
        InputRecorder::listen(
            [this](const InputEvent& e) {
                lines.push_back(ReplayEvent{ReplayEvent::Kind::input, e, {}, {}}.text());
            },
            [this](const ControlEvent& e) {
                lines.push_back(ReplayEvent{ReplayEvent::Kind::control, {}, e, {}}.text());
            });
        backend.frame();
    }
    // Empty functions take the place of the listeners, or a later event would call into a
    // destroyed fixture.
    ~ControlRecordingTest() override { InputRecorder::listen({}, {}); }

    ControlPaths paths;
    std::unique_ptr<DesktopControls> controls;
    std::vector<std::string> lines;
};

TEST_F(ControlRecordingTest, TheDesktopsActionsAndRawInputAreHeardInOrder) {
    controls->press(DesktopAction::fire);
    backend.frame();
    controls->look({3.25f, -0.1f});
    controls->move({0.5f, 1.0f});
    controls->move({0.5f, 1.0f}); // no change: nothing to tell
    Input::feed(InputEvent::keyboard(InputEvent::Kind::key_down, Key::w));
    controls->release_all(); // lets go of the fire action it holds
    backend.frame();
    // Floats are written in hexadecimal so no bit is lost: 3.25 is 1.625 times 2, hence 0x1.ap+1,
    // and 0.5 is 0x1p-1. The value -0.1f has no exact binary form, and its rounded bits show as
    // -0x1.99999ap-4. The repeated move adds no line.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"c press 0", "c look 0x1.ap+1 -0x1.99999ap-4",
                                        "c stick 0x1p-1 0x1p+0", "k down w", "c release 0"}));
}

TEST(ReplayEventLines, EveryKindReadsBackToTheSameEvent) {
    using K = InputEvent::Kind;
    std::vector<ReplayEvent> events;
    // Only the member that belongs to the kind is filled; the others stay at their defaults.
    auto input = [&](InputEvent e) {
        events.push_back(ReplayEvent{ReplayEvent::Kind::input, e, {}, {}});
    };
    // The values are picked to strain the text: fractions that decimal output could round, a
    // negative finger id, a tiny 1e-30f and a default position.
    input(InputEvent::touch(K::touch_down, 3, {0.1f, 719.99f}));
    input(InputEvent::touch(K::touch_move, -100, {1e-30f, -2.5f}));
    input(InputEvent::touch(K::touch_up, 0, {}));
    input(InputEvent::touch(K::touch_cancel, 7, {5, 6}));
    input(InputEvent::mouse_moved({640.3333f, 360.6667f}));
    input(InputEvent::mouse(K::mouse_down, MouseButton::right));
    input(InputEvent::mouse(K::mouse_up, MouseButton::middle));
    input(InputEvent::keyboard(K::key_down, Key::left_alt));
    input(InputEvent::keyboard(K::key_up, Key::space));
    // All these kinds get the same number and pair, even where a kind has no use for them. That is
    // harmless, because the comparison below is between lines, not whole events.
    for (auto kind :
         {ControlEvent::Kind::press, ControlEvent::Kind::release, ControlEvent::Kind::look,
          ControlEvent::Kind::stick, ControlEvent::Kind::ad_finish, ControlEvent::Kind::ad_skip,
          ControlEvent::Kind::ad_click})
        events.push_back(ReplayEvent{
            ReplayEvent::Kind::control, {}, ControlEvent{kind, 5, {0.7f, -1.0f / 3.0f}}, {}});
    // This kind stands apart because its number is a flag: 1 is accepted, while a 2 is among the
    // refused lines below.
    events.push_back(ReplayEvent{ReplayEvent::Kind::control,
                                 {},
                                 ControlEvent{ControlEvent::Kind::ad_interactive, 1, {}},
                                 {}});
    events.push_back(ReplayEvent{ReplayEvent::Kind::screen, {}, {}, {1920, 1080}});
    for (const bool on : {true, false})
        events.push_back(ReplayEvent{ReplayEvent::Kind::mouse_finger, {}, {}, {}, on});
    for (const ReplayEvent& e : events) {
        const std::string line = e.text();
        SCOPED_TRACE(line);
        const std::optional<ReplayEvent> back = ReplayEvent::parse(line);
        // The assertion ends the test on a failed parse, before the empty optional is
        // dereferenced.
        ASSERT_TRUE(back);
        EXPECT_EQ(back->text(), line);
        EXPECT_EQ(back->kind, e.kind);
        EXPECT_EQ(back->mouse_finger, e.mouse_finger);
        if (e.kind == ReplayEvent::Kind::input) {
            EXPECT_EQ(back->input.kind, e.input.kind);
            // Comparing bytes is stricter than ==, which would take -0.0f for 0.0f.
            EXPECT_EQ(
                std::memcmp(&back->input.position, &e.input.position, sizeof e.input.position), 0);
        }
    }
    // A line is refused whole if a field is missing, a word or key is unknown, a number is out of
    // range or something trails after the last field. Nothing is half read or filled in with
    // defaults.
    for (const char* bad :
         {"", "t down 1 2", "t down x 0x1p+0 0x1p+0", "k down no_such_key", "m down 9", "c press",
          "c wiggle 1", "c ad-finish now", "c ad-interactive 2", "screen 0 720",
          "t down 1 0x1p+0 0x1p+0 extra", "mouse-finger 2", "mouse-finger"})
        EXPECT_FALSE(ReplayEvent::parse(bad)) << bad;
}

} // namespace
} // namespace th::testing
