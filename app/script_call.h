#pragma once
// What a script command works with: the engine, the frames, the line's arguments, the state kept
// between commands, and the ways to end a command (passed, an expectation that failed, a line that
// cannot run).
#include "app/script_driver.h"
#include "app/script_line.h"
#include "app/script_pattern.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace th {

class SceneObject;

/// State a script keeps from one command to the next.
struct ScriptSession {
    bool quit = false;
    /// Sounds of the recording device already looked at by expect-sound / expect-no-sound (counted
    /// as the device counts them, so records it has since forgotten still count).
    long long sounds_seen = 0;
    /// Links of the recording opener already looked at by expect-link (counted likewise).
    long long links_seen = 0;
    /// The log lines since the script started (the newest `max_log_lines` at most).
    std::vector<std::string> log;
    static constexpr size_t max_log_lines = 8192;
    /// The damage of every hit enemies took during the last `fight`.
    std::vector<float> hits;
};

class ScriptCall {
  public:
    using Result = ScriptDriver::Result;

    ScriptCall(Engine& engine, HeadlessBackend& backend, std::ostream& out, std::ostream& err,
               const std::string& script, const ScriptLine& line, ScriptSession& session)
        : engine(engine), backend(backend), out(out), session(session), line(line), err_(err),
          script_(script) {}

    Engine& engine;
    HeadlessBackend& backend;
    /// Where printing commands write.
    std::ostream& out;
    ScriptSession& session;
    const ScriptLine& line;

    const std::vector<std::string>& words() const { return line.words; }
    /// The argument text after the first `skip` arguments, as written.
    std::string rest(size_t skip) const { return line.rest(skip); }

    Result passed() const { return ScriptDriver::passed; }
    /// The line cannot run (bad argument, missing object): exit 2.
    Result bad(const std::string& why) const;
    /// An expectation failed: exit 1; `found` says what was found instead.
    Result failed(const std::string& found) const;
    Result expect(bool held, const std::string& found) const {
        return held ? passed() : failed(found);
    }

    /// The pattern written after the first `skip` arguments, or nullopt with `bad` set to the
    /// line's failure when it cannot be read.
    std::optional<ScriptPattern> pattern(size_t skip, Result& bad) const;
    /// Whether `subject` holds a match of `p`; false with `bad` set when the match would not end.
    bool found(const ScriptPattern& p, std::string_view subject, Result& bad) const;

    /// The object at `path`, or null with `why` set (for `bad`).
    SceneObject* object(const std::string& path, std::string& why) const;

    /// Runs frames for `seconds` at the fixed step.
    void run_seconds(double seconds);
    /// How many frames `seconds` take at the fixed step (rounded up).
    int64_t frames_for(double seconds) const;

  private:
    std::ostream& err_;
    const std::string& script_;
};

/// Largest size of a number a script may write: far beyond any value of the game, and small
/// enough that every conversion of it (to float, to frames) is exact and defined.
constexpr double max_script_number = 1e9;
/// Longest one command may let time pass: a day of game time.
constexpr double max_script_seconds = 86400.0;
/// Most frames one command may run: a day at 60 frames a second.
constexpr int64_t max_script_frames = 86400 * 60;

/// A number written in a script: finite and at most `max_script_number` in size, in plain or
/// exponent form.
std::optional<double> script_number(const std::string& text);
/// A duration written in a script: a number of seconds from 0 to `max_script_seconds`.
std::optional<double> script_seconds(const std::string& text);
/// How many frames of `frame_time` seconds `seconds` take (rounded up), at most
/// `max_script_frames`.
int64_t script_frames(double seconds, float frame_time);
/// A whole number written in a script.
std::optional<int> script_whole(const std::string& text);

} // namespace th
