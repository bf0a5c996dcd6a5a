/*
 * Saves a recorded run as lines of text and loads it back strictly. `write` puts the magic line,
 * the fixed header, the optional argument, file, preference and script lines, then `frames`, each
 * frame with its events below it, and the `end` line. `read` follows the same layout with three
 * pieces of state: `next_required` steps through the fixed header, `in_frames` switches to the
 * body and `ended` refuses anything further. The first line that does not fit stops the load with
 * a reason in `why`. Arguments, files, preference keys and strings, and the script travel as hex,
 * so blanks and line ends inside them cannot upset the split into words.
 */
#include "app/replay_record.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace th {

namespace {

// The loop variable is unsigned so that a byte above 0x7f formats as two digits and not as a
// negative number; the zero padding keeps every byte at two digits, which `unhex` counts on.
std::string hex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes)
        out += fmt::format("{:02x}", c);
    return out;
}

// Reverses both `hex` and `hex_or_dash`: `-` gives an empty string, and `4a6f` gives the two bytes
// 0x4a and 0x6f. An odd number of digits is refused because the last byte would be incomplete.
std::optional<std::string> unhex(std::string_view text) {
    if (text == "-") return std::string();
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(text.data() + i, text.data() + i + 2, v, 16);
        // In a pair such as `4g` the parse succeeds on the `4` alone, so the position must be
        // checked too.
        if (ec != std::errc() || p != text.data() + i + 2) return std::nullopt;
        out += static_cast<char>(v);
    }
    return out;
}

// An empty value would vanish when the line is split at blanks and leave it one word short, so a
// dash holds its place.
std::string hex_or_dash(std::string_view bytes) {
    return bytes.empty() ? "-" : hex(bytes);
}

// Padded to 16 digits, the exact length `maybe_digest` demands.
std::string digest(uint64_t d) {
    return fmt::format("{:016x}", d);
}
std::string digest(const std::optional<uint64_t>& d) {
    return d ? digest(*d) : "-";
}

// The whole word must be the number. A value too large for `T` is refused rather than wrapped:
// 4294967296 does not fit a `uint32_t`. A minus sign is refused for unsigned types.
template <class T> std::optional<T> number(std::string_view w, int base = 10) {
    T v{};
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v, base);
    if (w.empty() || ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}

// The outer optional says whether the word was well formed, the inner one whether it held a
// digest. A dash is well formed with nothing inside, so callers that need a digest must test both
// levels.
std::optional<std::optional<uint64_t>> maybe_digest(std::string_view w) {
    if (w == "-") return std::optional<uint64_t>();
    if (w.size() != 16) return std::nullopt;
    auto v = number<uint64_t>(w, 16);
    if (!v) return std::nullopt;
    return std::optional<uint64_t>(*v);
}

std::optional<float> exact_float(const std::string& w) {
    if (w.empty()) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(w.c_str(), &end);
    if (end != w.c_str() + w.size()) return std::nullopt;
    return v;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace

// The order of these lines is part of the layout: `read` expects the seven from `build` to `clock`
// in exactly this sequence.
void ReplayRecord::write(std::ostream& out) const {
    out << magic << ' ' << format << '\n';
    out << "build " << digest(build) << '\n';
    out << "data " << digest(data) << '\n';
    out << "mode " << mode;
    // Only this mode has a third word; `read` refuses the others when they carry one.
    if (mode == "autoplay") out << ' ' << autoplay_levels;
    out << '\n';
    out << "seed " << seed << '\n';
    out << "date " << date << '\n';
    out << "online " << (online ? 1 : 0) << '\n';
    out << "clock " << clock << '\n';
    for (const std::string& a : args)
        out << "arg " << hex_or_dash(a) << '\n';
    // Names, like preference keys below, get no dash, since `read` refuses empty ones in any case.
    for (const auto& [name, bytes] : files)
        out << "file " << hex(name) << ' ' << hex_or_dash(bytes) << '\n';
    // The letter after `pref` records the value's type, so 1 as an integer and 1 as a float stay
    // distinct. A further type would need its own letter here and in `read`, as the last branch
    // takes whatever is left for a string.
    for (const PrefStore::Entry& e : prefs) {
        if (const int* i = std::get_if<int>(&e.value))
            out << "pref i " << hex(e.key) << ' ' << *i << '\n';
        else if (const float* f = std::get_if<float>(&e.value))
            out << "pref f " << hex(e.key) << ' ' << ReplayEvent::exact(*f) << '\n';
        else
            out << "pref s " << hex(e.key) << ' ' << hex_or_dash(std::get<std::string>(e.value))
                << '\n';
    }
    if (mode == "script") out << "script " << hex_or_dash(script) << '\n';
    out << "frames\n";
    for (const ReplayFrame& f : frames) {
        out << "f " << f.frame << ' ' << ReplayEvent::exact(f.real_seconds) << ' '
            << digest(f.state) << ' ' << digest(f.sounds) << '\n';
        // Events are written as they are, below the frame they were fed before, so each must
        // already be a single line that `ReplayEvent::parse` accepts.
        for (const std::string& e : f.events)
            out << e << '\n';
    }
    // The frame count lets `read` notice frames missing from the middle or the end.
    out << "end " << frames.size() << ' ' << digest(final_state) << ' ' << digest(final_sounds)
        << ' ' << sound_count << '\n';
}

std::optional<ReplayRecord> ReplayRecord::read(std::istream& in, std::string& why) {
    ReplayRecord r;
    std::string line;
    int64_t number_of_line = 0;
    // Captures by reference, so the message carries the number of the line being read at the time
    // of the call.
    auto bad = [&](const std::string& what) {
        why = fmt::format("line {}: {}", number_of_line, what);
        return std::nullopt;
    };
    if (!std::getline(in, line)) {
        why = "it is empty";
        return std::nullopt;
    }
    ++number_of_line;
    {
        const std::vector<std::string> w = words(line);
        if (w.size() != 2 || w[0] != magic) {
            why = "it is not a replay record of this game";
            return std::nullopt;
        }
        // The layout is settled before any other line is looked at, since their meaning depends on
        // it. It is compared as text, so `01` does not pass for 1.
        if (w[1] != std::to_string(format)) {
            why = fmt::format(
                "it is written in layout {} and this version of the game reads layout {}", w[1],
                format);
            return std::nullopt;
        }
    }
    // The header, in the order `write` puts it.
    const std::vector<std::string> required{"build", "data",   "mode", "seed",
                                            "date",  "online", "clock"};
    // Index of the next fixed header line. Optional lines are accepted only once all of these are
    // in, so the mode is known by the time a `script` line is judged.
    size_t next_required = 0;
    bool in_frames = false, ended = false;
    while (std::getline(in, line)) {
        ++number_of_line;
        // Every line of a whole record ends with a line end: one cut off is a truncated file.
        if (in.eof()) {
            why = fmt::format("line {} is cut off (truncated)", number_of_line);
            return std::nullopt;
        }
        if (ended) return bad("there is more after the end of the run");
        if (!in_frames) {
            const std::vector<std::string> w = words(line);
            if (w.empty()) return bad("an empty line");
            if (next_required < required.size()) {
                if (w[0] != required[next_required])
                    return bad("expected '" + required[next_required] + "'");
                ++next_required;
                const std::string& key = w[0];
                if ((key == "mode" && (w.size() < 2 || w.size() > 3)) ||
                    (key != "mode" && w.size() != 2))
                    return bad("malformed " + key);
                if (key == "build" || key == "data") {
                    const auto d = maybe_digest(w[1]);
                    // A dash passes `maybe_digest` but is refused here, as these two digests are
                    // mandatory.
                    if (!d || !*d) return bad("malformed " + key);
                    (key == "build" ? r.build : r.data) = **d;
                } else if (key == "mode") {
                    r.mode = w[1];
                    if (r.mode == "autoplay") {
                        // The count is checked first because `w[2]` may not exist, and the bot
                        // must have at least one level to play.
                        const auto n = w.size() == 3 ? number<int>(w[2]) : std::nullopt;
                        if (!n || *n < 1) return bad("malformed mode");
                        r.autoplay_levels = *n;
                    } else if ((r.mode != "input" && r.mode != "script") || w.size() != 2)
                        return bad("unknown mode");
                } else if (key == "seed") {
                    const auto s = number<uint32_t>(w[1]);
                    if (!s) return bad("malformed seed");
                    r.seed = *s;
                } else if (key == "date") {
                    r.date = w[1];
                } else if (key == "online") {
                    if (w[1] != "0" && w[1] != "1") return bad("malformed online");
                    r.online = w[1] == "1";
                } else {
                    // `clock` is the one required key left at this point; a key added to the list
                    // needs its own branch above, or it would be read as the clock.
                    const auto c = number<int64_t>(w[1]);
                    if (!c) return bad("malformed clock");
                    r.clock = *c;
                }
                continue;
            }
            if (w[0] == "arg" && w.size() == 2) {
                const auto a = unhex(w[1]);
                if (!a) return bad("malformed arg");
                r.args.push_back(*a);
            } else if (w[0] == "file" && w.size() == 3) {
                const auto name = unhex(w[1]);
                const auto bytes = unhex(w[2]);
                // An entry has to be a bare name: one with a `/` in it is refused, as are `.` and
                // `..`.
                if (!name || !bytes || name->empty() || name->find('/') != std::string::npos ||
                    *name == "." || *name == "..")
                    return bad("malformed file");
                r.files.emplace_back(*name, *bytes);
            } else if (w[0] == "pref" && w.size() == 4) {
                const auto key = unhex(w[2]);
                if (!key || key->empty()) return bad("malformed pref");
                PrefStore::Entry e;
                e.key = *key;
                if (w[1] == "i") {
                    const auto v = number<int>(w[3]);
                    if (!v) return bad("malformed pref");
                    e.value = *v;
                } else if (w[1] == "f") {
                    const auto v = exact_float(w[3]);
                    if (!v) return bad("malformed pref");
                    e.value = *v;
                } else if (w[1] == "s") {
                    const auto v = unhex(w[3]);
                    if (!v) return bad("malformed pref");
                    e.value = *v;
                } else
                    return bad("malformed pref");
                // Entries keep the order of the file, and a repeated key is not merged but added
                // again.
                r.prefs.push_back(std::move(e));
            } else if (w[0] == "script" && w.size() == 2 && r.mode == "script") {
                const auto s = unhex(w[1]);
                if (!s) return bad("malformed script");
                r.script = *s;
            } else if (w[0] == "frames" && w.size() == 1) {
                in_frames = true;
            } else
                return bad("unknown line '" + w[0] + "'");
            continue;
        }
        if (line.rfind("f ", 0) == 0) {
            const std::vector<std::string> w = words(line);
            if (w.size() != 5) return bad("malformed frame");
            ReplayFrame f;
            const auto n = number<int64_t>(w[1]);
            const auto dt = exact_float(w[2]);
            const auto state = maybe_digest(w[3]);
            const auto sounds = maybe_digest(w[4]);
            // Written as a negated comparison so that a NaN time step fails as well; `*dt < 0`
            // would let it through. The state digest is required, while the sounds may be a dash.
            if (!n || !dt || !(*dt >= 0.0f) || !state || !*state || !sounds)
                return bad("malformed frame");
            // The first frame may have any number and each later one must be exactly one higher:
            // after 100, both 100 and 102 are refused.
            if (!r.frames.empty() && *n != r.frames.back().frame + 1)
                return bad("frames out of order");
            f.frame = *n;
            f.real_seconds = *dt;
            f.state = **state;
            f.sounds = *sounds;
            r.frames.push_back(std::move(f));
        } else if (line.rfind("end ", 0) == 0) {
            const std::vector<std::string> w = words(line);
            if (w.size() != 5) return bad("malformed end");
            const auto n = number<int64_t>(w[1]);
            const auto state = maybe_digest(w[2]);
            const auto sounds = maybe_digest(w[3]);
            const auto count = number<int64_t>(w[4]);
            if (!n || !state || !*state || !sounds || !count) return bad("malformed end");
            // Catches a record that lost whole frames yet still has its last line.
            if (*n != static_cast<int64_t>(r.frames.size()))
                return bad(fmt::format("the end says {} frames and the record holds {}", *n,
                                       r.frames.size()));
            r.final_state = **state;
            r.final_sounds = *sounds;
            r.sound_count = *count;
            ended = true;
        } else {
            // The event is attached to the latest frame, so `back()` needs one to exist.
            if (r.frames.empty()) return bad("an event before the first frame");
            // Parsed only as a check; the text itself is kept, so writing the record again repeats
            // the line unchanged. The message quotes at most 60 characters of it.
            if (!ReplayEvent::parse(line)) return bad("not an event: '" + line.substr(0, 60) + "'");
            r.frames.back().events.push_back(line);
        }
    }
    // The loop also ends when the input simply runs out, so reaching this point does not yet mean
    // the record is whole.
    if (next_required < required.size()) {
        why = "it ends inside its header (truncated)";
        return std::nullopt;
    }
    // Also covers a file that stops after the fixed header but before `frames`, which is reported
    // as 0 frames.
    if (!ended) {
        why = fmt::format("it ends after {} frames without the end of the run (truncated)",
                          r.frames.size());
        return std::nullopt;
    }
    return r;
}

} // namespace th
