/*
 * Turns the words of a script line into checked values, and a command's outcome into a result code
 * plus a message. The number readers return nullopt for text they cannot take in full, and the
 * command then ends through `bad` or `failed`, which write the script name, line number and line
 * text before handing back the code. Durations pass through `script_frames`, so time is spent in
 * whole frames.
 */
#include "app/script_call.h"

#include "platform/core/engine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace th {

ScriptDriver::Result ScriptCall::bad(const std::string& why) const {
    err_ << script_ << ":" << line.number << ": cannot run: " << line.text << "\n  " << why << "\n";
    return ScriptDriver::cannot_run;
}

ScriptDriver::Result ScriptCall::failed(const std::string& found) const {
    err_ << script_ << ":" << line.number << ": failed: " << line.text << "\n  " << found << "\n";
    return ScriptDriver::expectation_failed;
}

std::optional<ScriptPattern> ScriptCall::pattern(size_t skip, Result& bad) const {
    std::string error;
    std::optional<ScriptPattern> p = ScriptPattern::compile(rest(skip), error);
    if (!p) bad = this->bad(fmt::format("the pattern cannot be read: {}", error));
    return p;
}

// False alone does not tell a missing match from a search that gave up: `bad` is written only in
// the second case, so the caller sets it beforehand and looks at it afterwards.
bool ScriptCall::found(const ScriptPattern& p, std::string_view subject, Result& bad) const {
    const std::optional<bool> match = p.search(subject);
    if (!match)
        bad = this->bad(fmt::format("the pattern takes more than {} steps to match; write it "
                                    "without repeats inside repeats",
                                    ScriptPattern::max_steps));
    return match.value_or(false);
}

SceneObject* ScriptCall::object(const std::string& path, std::string& why) const {
    SceneObject* o = engine.find_path(path);
    if (!o) why = fmt::format("no object at '{}'", path);
    return o;
}

int64_t ScriptCall::frames_for(double seconds) const {
    return script_frames(seconds, backend.frame_time());
}

int64_t script_frames(double seconds, float frame_time) {
    // The small subtraction absorbs rounding in the division: a quotient of 30.0000004 gives 30
    // frames, not 31, while 30.2 still gives 31.
    const double frames = std::ceil(seconds / frame_time - 1e-6);
    // Checked before the conversion: a double beyond int64_t converts to nothing defined.
    if (!(frames > 0.0)) return 0;
    if (frames >= static_cast<double>(max_script_frames)) return max_script_frames;
    return static_cast<int64_t>(frames);
}

void ScriptCall::run_seconds(double seconds) {
    backend.frames(frames_for(seconds));
}

std::optional<double> script_number(const std::string& s) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // `p != end` refuses trailing text, so `1.5s` is no number. from_chars also reads `inf` and
    // `nan`, hence the finite test.
    if (ec != std::errc() || p != end || !std::isfinite(v) || std::abs(v) > max_script_number)
        return std::nullopt;
    return v;
}

std::optional<double> script_seconds(const std::string& s) {
    const auto v = script_number(s);
    if (!v || *v < 0.0 || *v > max_script_seconds) return std::nullopt;
    return v;
}

std::optional<int> script_whole(const std::string& s) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // `2.0` stops at the point and is refused, as is a value too large for int.
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

} // namespace th
