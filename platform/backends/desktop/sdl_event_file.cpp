/*
 * Plays a script of input commands as SDL events, which take the same way through SDL's queue as a
 * player's. `load` parses the whole file first and refuses it at the first bad line, so a script
 * that starts has no syntax errors left. `before_events` is then to be called once a frame, ahead
 * of the event loop; it continues from `next_`, with `waiting_since_` timing the current wait and
 * `release_` holding the second half of a click, tap or key press. A command that cannot be
 * carried out ends the script and asks the window to close.
 */
#include "platform/backends/desktop/sdl_event_file.h"

#include "platform/backends/desktop/sdl_input.h"
#include "platform/core/local_file.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace th {

namespace {

// Takes a word only if all of it is a finite number: "1.5" is read, while "12px", "inf" and an
// empty word give nothing. `load` also uses this to tell coordinates from paths.
std::optional<float> number(const std::string& word) {
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

/// The touch device and finger the file's taps come from.
constexpr SDL_TouchID file_touch = 1;
constexpr SDL_FingerID file_finger = 1;

} // namespace

std::unique_ptr<SdlEventFile> SdlEventFile::load(const std::string& path, std::string& error) {
    // A file of a few thousand lines written by hand or by a recording.
    const LocalFileText read = read_local_file(path, 16 * 1024 * 1024);
    if (!read) {
        error = "cannot read the input events file " + read.error;
        return nullptr;
    }
    std::istringstream in(read.text);
    std::unique_ptr<SdlEventFile> file(new SdlEventFile());
    file->file_ = path;
    static const std::vector<std::pair<std::string, Op>> ops{{"wait", Op::wait},
                                                             {"wait-for", Op::wait_for},
                                                             {"click", Op::click},
                                                             {"right-click", Op::right_click},
                                                             {"mouse-down", Op::mouse_down},
                                                             {"mouse-up", Op::mouse_up},
                                                             {"tap", Op::tap},
                                                             {"key", Op::key},
                                                             {"key-down", Op::key_down},
                                                             {"key-up", Op::key_up},
                                                             {"quit", Op::quit}};
    int number_of_line = 0;
    for (std::string text; std::getline(in, text);) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++number_of_line;
        // A `#` starts a comment anywhere in the line, so no argument can contain one: "wait 2 #
        // settle" leaves the words "wait" and "2".
        if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty()) continue;
        // Returns a null pointer that `load` passes on as its result; the partly filled file is
        // freed on the way out.
        const auto bad = [&](const std::string& why) {
            error = fmt::format("{}:{}: {}", path, number_of_line, why);
            return nullptr;
        };
        Line l;
        l.number = number_of_line;
        const auto op =
            std::find_if(ops.begin(), ops.end(), [&](const auto& o) { return o.first == w[0]; });
        if (op == ops.end()) return bad("'" + w[0] + "' is not an input command");
        l.op = op->second;
        const size_t args = w.size() - 1;
        switch (l.op) {
        case Op::wait: {
            const std::optional<float> s = args == 1 ? number(w[1]) : std::nullopt;
            if (!s || *s < 0) return bad("wait takes a number of seconds");
            l.seconds = *s;
            break;
        }
        case Op::wait_for: {
            if (args < 1 || args > 2)
                return bad("wait-for takes an element's path and may take seconds");
            l.path = w[1];
            l.seconds = 30.0f;
            if (args == 2) {
                const std::optional<float> s = number(w[2]);
                if (!s || *s < 0) return bad("wait-for's time must be a number of seconds");
                l.seconds = *s;
            }
            break;
        }
        case Op::click:
        case Op::right_click:
        case Op::tap:
            // A lone number is not taken for a path: "click 200" is refused, "click 200 150" is a
            // point and "click Menu/Play" is a path to look up when the line is played.
            if (args == 1 && !number(w[1])) {
                l.path = w[1];
            } else if (args == 2 && number(w[1]) && number(w[2])) {
                l.point = glm::vec2(*number(w[1]), *number(w[2]));
            } else {
                return bad(w[0] + " takes an element's path or X Y in window points");
            }
            l.right = l.op == Op::right_click;
            break;
        case Op::mouse_down:
        case Op::mouse_up:
            if (args > 1 || (args == 1 && w[1] != "right" && w[1] != "left"))
                return bad(w[0] + " may only name the button: left or right");
            // Left is the button when none is named.
            l.right = args == 1 && w[1] == "right";
            break;
        case Op::key:
        case Op::key_down:
        case Op::key_up:
            if (args != 1) return bad(w[0] + " takes a key's name");
            // These are SDL's own scancode names, matched in any letter case, so "return" and
            // "Return" are the same key.
            l.key = SDL_GetScancodeFromName(w[1].c_str());
            if (l.key == SDL_SCANCODE_UNKNOWN) return bad("'" + w[1] + "' is not a key's name");
            break;
        case Op::quit:
            if (args != 0) return bad("quit takes nothing");
            break;
        }
        file->lines_.push_back(std::move(l));
    }
    return file;
}

// Finds where a line points, in window points. Given coordinates are returned as they are, with no
// check of what lies there. A path is looked up afresh on each call, so it can name an element
// created after the script was loaded; one that is missing, inactive, without a `UiRect` or
// covered at its centre gives nothing. Layout works in drawable pixels, hence the conversion at
// the end.
std::optional<glm::vec2> SdlEventFile::place(const Line& l, glm::ivec2 window_size,
                                             glm::ivec2 drawable) const {
    if (l.point) return l.point;
    const SceneObject* o = Engine::current().find_path(l.path);
    const UiRect* rect = o && o->active_in_hierarchy() ? o->get<UiRect>() : nullptr;
    if (!rect) return std::nullopt;
    const glm::vec2 centre = rect->screen_rect().centre();
    // Shown and on top at its centre: what a player would see and could click.
    if (!UiLayout::on_top(*o, UiLayout::lay_out(glm::vec2(drawable)), centre)) return std::nullopt;
    return SdlInput::to_window(centre, window_size, drawable);
}

// Ends the script: records the reason, drops the remaining lines and queues a quit event, so the
// program closes the way it does when the user closes the window.
void SdlEventFile::fail(const Line& l, const std::string& why) {
    failure_ = fmt::format("{}:{}: {}", file_, l.number, why);
    log_error("input events: {}; the window is closed", failure_);
    // Callers pass `lines_[next_]` as `l`, so this destroys it. The message has to be built
    // before, and callers must return without touching the line again.
    lines_.resize(next_);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// Plays as many lines as can go in one frame. Commands that need no time run on in the same call;
// an unfinished wait, a click, a tap or a `key` ends it.
void SdlEventFile::before_events(const Engine& engine, SDL_Window* window, glm::ivec2 window_size,
                                 glm::ivec2 drawable) {
    // The release goes out one call after its press and has that call to itself, so the program
    // sees the button, finger or key held for a frame before the next line acts.
    if (release_) {
        SDL_PushEvent(&*release_);
        release_.reset();
        return;
    }
    const Uint32 window_id = window ? SDL_GetWindowID(window) : 0;
    const double now = engine.real_time();
    // Buttons act at `mouse_`, where the last click went, since mouse-down and mouse-up lines
    // carry no position of their own. Fractions of a point are cut off.
    const auto button_event = [&](bool down, bool right) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_id;
        e.button.which = 0;
        e.button.button = static_cast<Uint8>(right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(mouse_.x);
        e.button.y = static_cast<Sint32>(mouse_.y);
        return e;
    };
    const auto key_event = [&](SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window_id;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = 0;
        e.key.keysym.scancode = code;
        // The key code follows from the scancode under the current keyboard layout, as it would
        // for a real key.
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        return e;
    };
    while (next_ < lines_.size()) {
        const Line& l = lines_[next_];
        switch (l.op) {
        case Op::wait:
            // The clock starts when the line is first reached, not when the script starts: "wait
            // 2" reached at 10.0 s ends on the first call at 12.0 s or later, and "wait 0" passes
            // at once.
            if (!waiting_since_) waiting_since_ = now;
            if (now - *waiting_since_ < l.seconds) return;
            break;
        case Op::wait_for:
            if (!waiting_since_) waiting_since_ = now;
            // The element is looked for before the time is checked, so one that appears just as
            // the time runs out still counts. With 0 seconds it must be there on the first call.
            if (!place(l, window_size, drawable)) {
                if (now - *waiting_since_ >= l.seconds)
                    fail(l, fmt::format("{} was not on screen after {} s", l.path, l.seconds));
                return;
            }
            break;
        case Op::click:
        case Op::right_click:
        case Op::tap: {
            // Unlike wait-for, this gives the element no time to appear: if it is not there now,
            // the script fails. A wait-for line ahead of it covers elements that come up late.
            const std::optional<glm::vec2> at = place(l, window_size, drawable);
            if (!at) {
                fail(l, l.path + " is not on screen");
                return;
            }
            if (l.op == Op::tap) {
                SDL_Event e{};
                e.type = SDL_FINGERDOWN;
                e.tfinger.touchId = file_touch;
                e.tfinger.fingerId = file_finger;
                // SDL gives finger positions as fractions of the window: 400 in a window 800 wide
                // is 0.5. The lower bound of 1 avoids dividing by zero for a window without size.
                e.tfinger.x = at->x / static_cast<float>(std::max(window_size.x, 1));
                e.tfinger.y = at->y / static_cast<float>(std::max(window_size.y, 1));
                e.tfinger.pressure = 1.0f;
                e.tfinger.windowID = window_id;
                SDL_PushEvent(&e);
                // SDL copies a pushed event, so the same one can be turned into the release,
                // keeping its finger and position.
                e.type = SDL_FINGERUP;
                e.tfinger.pressure = 0.0f;
                release_ = e;
            } else {
                SDL_Event move{};
                move.type = SDL_MOUSEMOTION;
                move.motion.windowID = window_id;
                move.motion.x = static_cast<Sint32>(at->x);
                move.motion.y = static_cast<Sint32>(at->y);
                // The movement is taken from the old `mouse_`, so it must be worked out before the
                // update below: from x 100 to 250 it is 150. The button events then read the new
                // position.
                move.motion.xrel = static_cast<Sint32>(at->x - mouse_.x);
                move.motion.yrel = static_cast<Sint32>(at->y - mouse_.y);
                mouse_ = *at;
                SDL_PushEvent(&move);
                SDL_Event down = button_event(true, l.right);
                SDL_PushEvent(&down);
                release_ = button_event(false, l.right);
            }
            // Returning skips the shared step at the end of the loop, so the line is advanced
            // here; otherwise the same click would be played again after its release.
            ++next_;
            waiting_since_.reset();
            return;
        }
        case Op::mouse_down:
        // Queues no release: the button stays down until a mouse-up line, so waits or other
        // commands can come in between.
        case Op::mouse_up: {
            SDL_Event e = button_event(l.op == Op::mouse_down, l.right);
            SDL_PushEvent(&e);
            break;
        }
        case Op::key: {
            SDL_Event e = key_event(l.key, true);
            SDL_PushEvent(&e);
            release_ = key_event(l.key, false);
            ++next_;
            waiting_since_.reset();
            return;
        }
        case Op::key_down:
        // Without a wait between them, key-down and key-up lines are both queued in one call; a
        // wait is what keeps the key held over several frames.
        case Op::key_up: {
            SDL_Event e = key_event(l.key, l.op == Op::key_down);
            SDL_PushEvent(&e);
            break;
        }
        case Op::quit: {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            break;
        }
        }
        ++next_;
        // Cleared so that the next wait starts its own clock instead of inheriting this one's.
        waiting_since_.reset();
    }
}

} // namespace th
