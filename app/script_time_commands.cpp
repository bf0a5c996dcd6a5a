// Script commands that let time pass: frames, waits, the end of the script.
#include "app/script_command.h"

#include <fmt/format.h>

namespace th {

namespace {

// Lets game time pass by a number of frames, by seconds or until a scene is active, and lets a
// script end itself. The commands refuse amounts beyond the script limits before they run
// anything. The waits are handed to the call and its backend, which run the frames.
ScriptDriver::Result frames(ScriptCall& c) {
    const auto n = c.words().size() == 1 ? script_whole(c.words()[0]) : std::nullopt;
    if (!n || *n < 0 || *n > max_script_frames)
        return c.bad(
            fmt::format("frames takes one whole number of frames from 0 to {}", max_script_frames));
    c.backend.frames(*n);
    return c.passed();
}

ScriptDriver::Result wait(ScriptCall& c) {
    const auto s = c.words().size() == 1 ? script_seconds(c.words()[0]) : std::nullopt;
    if (!s)
        return c.bad(
            fmt::format("wait takes a number of seconds from 0 to {}", max_script_seconds));
    c.run_seconds(*s);
    return c.passed();
}

ScriptDriver::Result wait_scene(ScriptCall& c) {
    const auto& w = c.words();
    if (w.empty() || w.size() > 2)
        return c.bad("wait-scene takes a scene name and an optional time-out in seconds");
    // Without a second word the time-out is 30 seconds; one that does not parse stays empty and
    // gets its own message.
    const auto timeout = w.size() == 2 ? script_seconds(w[1]) : std::optional<double>(30.0);
    if (!timeout)
        return c.bad(fmt::format("the time-out must be a number of seconds from 0 to {}",
                                 max_script_seconds));
    // The time-out is turned into a number of frames, so it is the frames run that limit the wait.
    const bool reached = c.backend.frames_until([&] { return c.engine.active_scene() == w[0]; },
                                                c.frames_for(*timeout));
    return c.expect(reached, fmt::format("scene '{}' not reached within {} s; the scene is '{}'",
                                         w[0], *timeout, c.engine.active_scene()));
}

ScriptDriver::Result quit(ScriptCall& c) {
    if (!c.words().empty()) return c.bad("quit takes nothing");
    // Only sets a flag in the session and passes; nothing is stopped at this point.
    c.session.quit = true;
    return c.passed();
}

} // namespace

ScriptCommands time_script_commands() {
    return {
        {"frames", frames},
        {"wait", wait},
        {"wait-scene", wait_scene},
        {"quit", quit},
    };
}

} // namespace th
