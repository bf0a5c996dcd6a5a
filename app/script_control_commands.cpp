// Script commands that act as the player does: taps, sliders, toggles, and the combat kit's damage.
#include "app/script_command.h"

#include "app/finger.h"
#include "level/enemy_wave_system.h"
#include "platform/input/scripted_input.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/look_pad.h"
#include "platform/kit/touch_joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

#include <fmt/format.h>

#include <cmath>

namespace th {

namespace {

// A missing object, button or rectangle means the line is wrong and ends as `cannot_run`; a tap
// that does not succeed is an expectation that failed. An empty string from `tap` counts as
// success.
ScriptDriver::Result press(ScriptCall& c) {
    const auto& w = c.words();
    if (w.size() != 1) return c.bad("press takes one object path");
    std::string why;
    SceneObject* o = c.object(w[0], why);
    if (!o) return c.bad(why);
    if (!o->get<Button>()) return c.bad(fmt::format("'{}' has no button", w[0]));
    if (!o->get<UiRect>()) return c.bad(fmt::format("'{}' has no rectangle to tap", w[0]));
    why = Finger(c.backend).tap(*o);
    return c.expect(why.empty(), why);
}

// Sets the value on the slider itself, with no touch involved, so the test for a hidden object has
// to be made here.
ScriptDriver::Result slider(ScriptCall& c) {
    const auto& w = c.words();
    if (w.size() != 2) return c.bad("slider takes an object path and a value");
    std::string why;
    SceneObject* o = c.object(w[0], why);
    if (!o) return c.bad(why);
    if (!o->active_in_hierarchy()) return c.failed(fmt::format("'{}' is hidden", w[0]));
    Slider* s = o->get<Slider>();
    const auto v = script_number(w[1]);
    if (!s) return c.bad(fmt::format("'{}' has no slider", w[0]));
    if (!v) return c.bad("the slider value must be a number");
    s->set_value(static_cast<float>(*v));
    return c.passed();
}

// Takes the wanted state instead of flipping the present one, so repeating the line asks for the
// same state again. As with `slider`, no touch is involved and the hidden test is made here.
ScriptDriver::Result toggle(ScriptCall& c) {
    const auto& w = c.words();
    if (w.size() != 2) return c.bad("toggle takes an object path and a value");
    std::string why;
    SceneObject* o = c.object(w[0], why);
    if (!o) return c.bad(why);
    if (!o->active_in_hierarchy()) return c.failed(fmt::format("'{}' is hidden", w[0]));
    Toggle* t = o->get<Toggle>();
    if (!t) return c.bad(fmt::format("'{}' has no toggle", w[0]));
    if (w[1] != "on" && w[1] != "off") return c.bad("toggle takes on or off");
    t->set_on(w[1] == "on");
    return c.passed();
}

// Hits the living enemies of the current wave in list order until the count runs out. Without an
// argument the count starts at -1 and runs on to -2 and -3, so it does not meet the stop at 0 and
// the whole list is walked. With 2 it goes 2, 1, 0 and the loop ends.
ScriptDriver::Result kill_enemies(ScriptCall& c) {
    const auto& w = c.words();
    const auto n = w.empty()       ? std::optional<int>(-1)
                   : w.size() == 1 ? script_whole(w[0])
                                   : std::nullopt;
    // A written negative is refused, since -1 is the inner mark for no limit; 0 is accepted and
    // hits nobody.
    if (!n || (*n < 0 && !w.empty()))
        return c.bad("kill-enemies takes an optional whole number of enemies");
    EnemyWaveSystem* waves = c.engine.find_object_of_type<EnemyWaveSystem>();
    if (!waves) return c.bad("there is no wave system in this scene");
    int left = *n;
    const std::vector<ObjectHandle> wave = waves->EnemySpawned; // deaths may place the next wave
    for (const ObjectHandle& e : wave) {
        if (left == 0) break;
        // An empty handle, an object without CharacterDamage or one already dead is skipped
        // without using up the count: with `kill-enemies 1` and a dead first entry, the second one
        // takes the hit.
        CharacterDamage* d = e ? e->get<CharacterDamage>() : nullptr;
        if (!d || d->dead()) continue;
        // One point more than the enemy has left: 100 hit points take 101 damage.
        d->ApplyDamage(d->hitPoints + 1.0f);
        --left;
    }
    return c.passed();
}

ScriptDriver::Result damage_player(ScriptCall& c) {
    // The word count is tested first, so the word is read only when it exists; a wrong count and
    // an unreadable number end in the same message.
    const auto v = c.words().size() == 1 ? script_number(c.words()[0]) : std::nullopt;
    if (!v || *v < 0) return c.bad("damage-player takes a number of hit points");
    FPSPlayer* p = c.engine.find_object_of_type<FPSPlayer>();
    if (!p) return c.bad("there is no player in this scene");
    p->ApplyDamage(static_cast<float>(*v));
    return c.passed();
}

ScriptDriver::Result hold(ScriptCall& c) {
    const auto& w = c.words();
    const auto s = w.size() == 2 ? script_seconds(w[1]) : std::nullopt;
    if (!s)
        return c.bad(fmt::format("hold takes an object path and a number of seconds from 0 to {}",
                                 max_script_seconds));
    std::string why;
    SceneObject* o = c.object(w[0], why);
    if (!o) return c.bad(why);
    // The duration is turned into frames first: at a frame time of 1/60, 0.5 seconds ask for 30
    // frames.
    why = Finger(c.backend).hold(*o, c.frames_for(*s));
    return c.expect(why.empty(), why);
}

ScriptDriver::Result drag(ScriptCall& c) {
    const auto& w = c.words();
    const auto dx = w.size() == 3 ? script_number(w[1]) : std::nullopt;
    const auto dy = w.size() == 3 ? script_number(w[2]) : std::nullopt;
    if (!dx || !dy) return c.bad("drag takes an object path and two numbers of pixels (right, up)");
    std::string why;
    SceneObject* o = c.object(w[0], why);
    if (!o) return c.bad(why);
    constexpr int64_t drag_frames = 10; // a sixth of a second, as a quick swipe
    why =
        Finger(c.backend).drag(*o, {static_cast<float>(*dx), static_cast<float>(*dy)}, drag_frames);
    return c.expect(why.empty(), why);
}

// Pushes the on-screen stick with a finger: lands at its centre, moves out by the wanted push,
// stays for the given time and lifts. Whether it passes depends on the value the stick showed
// right after the push, not on how far the player got.
ScriptDriver::Result move(ScriptCall& c) {
    const auto& w = c.words();
    const std::string usage = fmt::format(
        "move takes FORWARD and RIGHT from -1 to 1 and a number of seconds from 0 to {}",
        max_script_seconds);
    if (w.size() != 3) return c.bad(usage);
    const auto forward = script_number(w[0]);
    const auto right = script_number(w[1]);
    const auto seconds = script_seconds(w[2]);
    if (!forward || !right || !seconds || std::abs(*forward) > 1 || std::abs(*right) > 1)
        return c.bad(usage);
    TouchJoystick* stick = c.engine.find_object_of_type<TouchJoystick>();
    if (!stick) return c.failed("no stick is on screen");
    SceneObject& o = stick->object();
    if (std::string why = Finger::why_not_reachable(o); !why.empty()) return c.failed(why);
    const ScreenRect r = o.get<UiRect>()->screen_rect();
    // Pixels for a full push. With no radius set, a stick 160 pixels wide gives 80, so a push of
    // 0.5 moves the finger 40 pixels.
    const float reach = stick->radius > 0.0f ? stick->radius : r.size().x * 0.5f;
    // The script names forward first, but x is right and y is forward: `move 1 0 2` gives (0, 1).
    const glm::vec2 push(static_cast<float>(*right), static_cast<float>(*forward));
    constexpr int finger = 1; // a thumb of its own, so a held fire button stays held
    ScriptedInput::touch_down(finger, r.centre());
    // The landing gets a frame of its own, so the touch begins at the centre and the next position
    // is an offset from it.
    c.backend.frame();
    ScriptedInput::touch_move(finger, r.centre() + push * reach);
    c.backend.frame();
    // Read while the finger is held at its target, since the lift comes before the check. Nothing
    // uses the raw `stick` pointer after the timed run, during which the scene may change.
    const glm::vec2 pushed = stick->value();
    c.run_seconds(*seconds);
    ScriptedInput::touch_up(finger);
    c.backend.frame();
    // The finger is already up here, so a failure does not leave it down. An error under 0.05
    // passes: a push of 1 read as 0.96 is accepted, 0.9 is not.
    return c.expect(
        glm::length(pushed - push) < 0.05f,
        fmt::format("the stick was pushed to ({:.2f} right, {:.2f} forward)", pushed.x, pushed.y));
}

/// The player's heading in degrees, growing to the right.
float heading(const FPSPlayer& p) {
    const glm::vec3 f = p.transform().forward();
    // With x as the first argument, facing +z is 0 degrees and facing +x is 90. The result wraps
    // at 180, which `turned` in `look` has to undo.
    return glm::degrees(std::atan2(f.x, f.z));
}

// Steers by feedback: each pass measures the turn so far, moves the finger by the pixels the
// remainder needs, runs a frame and measures again. The result is judged from a last reading after
// the finger has lifted.
ScriptDriver::Result look(ScriptCall& c) {
    const auto& w = c.words();
    const auto yaw = w.size() == 2 ? script_number(w[0]) : std::nullopt;
    const auto pitch = w.size() == 2 ? script_number(w[1]) : std::nullopt;
    if (!yaw || !pitch || std::abs(*yaw) > 3600 || std::abs(*pitch) > 180)
        return c.bad("look takes YAW (degrees to the right) and PITCH (degrees up)");
    LookPad* pad = c.engine.find_object_of_type<LookPad>();
    FPSPlayer* player = c.engine.find_object_of_type<FPSPlayer>();
    FPSRigidBodyWalker* walker = c.engine.find_object_of_type<FPSRigidBodyWalker>();
    if (!pad || !player || !walker) return c.failed("no look area and player are on screen");
    SceneObject& o = pad->object();
    if (std::string why = Finger::why_not_reachable(o); !why.empty()) return c.failed(why);
    // The frames below may remove the player or the walker, so both are reached through handles
    // from here on; the loop condition and the check after the lift test them.
    const Handle<FPSPlayer> alive(player);
    const Handle<FPSRigidBodyWalker> walking(walker);
    // The finger drags across the look area until the view has turned as far as asked, as a
    // player's thumb does, lifting and landing again when it has gone far.
    const glm::vec2 landing = Finger::centre(o);
    const float start_heading = heading(*player);
    const float start_pitch = walker->pitch();
    auto turned = [&] {
        float yaw_now = heading(*alive) - start_heading;
        // Shifts the wrapped heading by the whole turns that bring it nearest to the wanted yaw.
        // Asked for 190 with a reading of -175, 365 / 360 rounds to 1 and the turn counts as 185,
        // leaving 5. What is left is therefore at most half a turn either way.
        double whole_turns = std::round((*yaw - yaw_now) / 360.0);
        return glm::vec2(yaw_now + static_cast<float>(whole_turns * 360.0),
                         walking->pitch() - start_pitch);
    };
    const glm::vec2 want(static_cast<float>(*yaw), static_cast<float>(*pitch));
    // Differs from finger 1 of `move`, so the two touches stay apart.
    constexpr int finger = 2;
    constexpr float step_pixels = 40.0f, stroke_pixels = 250.0f;
    ScriptedInput::touch_down(finger, landing);
    c.backend.frame();
    glm::vec2 at = landing;
    glm::vec2 best = turned();
    int still = 0;
    for (int frame = 0; frame < 3000 && alive && walking && still < 30; ++frame) {
        const glm::vec2 left = want - turned();
        // Stops within a quarter degree on both axes, tighter than the one degree accepted at the
        // end, which leaves room for movement in the frame after the lift.
        if (std::abs(left.x) < 0.25f && std::abs(left.y) < 0.25f) break;
        const float per_pixel = walking->lookDegreesPerPixel * walking->sensitivity;
        // Guards the division below against a scale that is zero, negative or NaN; the final check
        // then reports how far the view got.
        if (!(per_pixel > 0.0f)) break;
        // At 0.2 degrees a pixel, 10 degrees left would need 50 pixels and is cut to 40 for this
        // frame.
        glm::vec2 step =
            glm::clamp(left / per_pixel, glm::vec2(-step_pixels), glm::vec2(step_pixels));
        // From 240 pixels right of the landing point, a step of 40 would reach 280, so the finger
        // lifts, lands at the start again and takes the step from there. The frames after the lift
        // and the landing make the way back a new touch and not a drag that undoes the turn.
        if (glm::length(at + step - landing) > stroke_pixels) {
            ScriptedInput::touch_up(finger);
            c.backend.frame();
            at = landing;
            ScriptedInput::touch_down(finger, at);
            c.backend.frame();
        }
        at += step;
        ScriptedInput::touch_move(finger, at);
        c.backend.frame();
        const glm::vec2 now = turned();
        // `best` holds the reading of the pass before, so `still` counts passes in a row that
        // turned the view by less than 0.01 degrees. Thirty of them end the loop, so a view that
        // can turn no further does not use up all 3000 passes.
        still = glm::length(now - best) < 0.01f ? still + 1 : 0;
        best = now;
    }
    ScriptedInput::touch_up(finger);
    c.backend.frame();
    // Must come before `turned`, which dereferences both handles.
    if (!alive || !walking) return c.failed("the player left the scene while looking");
    const glm::vec2 got = turned();
    return c.expect(
        std::abs(got.x - want.x) < 1.0f && std::abs(got.y - want.y) < 1.0f,
        fmt::format("the view turned {:.1f} degrees right and {:.1f} up", got.x, got.y));
}

} // namespace

// `ScriptCommand::name` is a view, so names have to be string literals or other text that outlives
// the table.
ScriptCommands control_script_commands() {
    return {
        {"press", press},
        {"slider", slider},
        {"toggle", toggle},
        {"kill-enemies", kill_enemies},
        {"damage-player", damage_player},
        {"hold", hold},
        {"drag", drag},
        {"move", move},
        {"look", look},
    };
}

} // namespace th
