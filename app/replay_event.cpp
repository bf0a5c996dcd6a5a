/*
 * Turns one replay event into a line of text and back. `text` and `parse` share the two word
 * tables, so a kind is spelled the same in both directions, and both ask `takes_nothing` and
 * `takes_number` what follows a control's words. `parse` splits the line at white space, picks a
 * branch by the first word, and accepts the line only when the count of words and the values after
 * them fit that kind.
 */
#include "app/replay_event.h"

#include "platform/input/key.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace th {

namespace {

using K = InputEvent::Kind;
using C = ControlEvent::Kind;

// Each spelling is two words with exactly one space between them, because `parse` joins the first
// two words of a line that way before it compares.
constexpr std::array<std::pair<K, std::string_view>, 9> input_words{{
    {K::touch_down, "t down"},
    {K::touch_move, "t move"},
    {K::touch_up, "t up"},
    {K::touch_cancel, "t cancel"},
    {K::mouse_move, "m move"},
    {K::mouse_down, "m down"},
    {K::mouse_up, "m up"},
    {K::key_down, "k down"},
    {K::key_up, "k up"},
}};

constexpr std::array<std::pair<C, std::string_view>, 8> control_words{{
    {C::press, "c press"},
    {C::release, "c release"},
    {C::look, "c look"},
    {C::stick, "c stick"},
    {C::ad_interactive, "c ad-interactive"},
    {C::ad_finish, "c ad-finish"},
    {C::ad_skip, "c ad-skip"},
    {C::ad_click, "c ad-click"},
}};

// A control kind named neither here nor in `takes_nothing` is written and read with two floats, so
// a new kind with other data must be added to one of the two.
bool takes_number(C kind) {
    return kind == C::press || kind == C::release || kind == C::ad_interactive;
}
bool takes_nothing(C kind) {
    return kind == C::ad_finish || kind == C::ad_skip || kind == C::ad_click;
}

std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// `strtof` reads the hexadecimal form as well as decimals. It stops at the first character it
// cannot use, so the end check is what refuses a word such as `1.5x`.
std::optional<float> read_float(const std::string& w) {
    if (w.empty()) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(w.c_str(), &end);
    if (end != w.c_str() + w.size()) return std::nullopt;
    return v;
}

// Both bounds are allowed values. `from_chars` takes no leading plus sign and reports overflow
// through `ec`; `12a` stops at the `a` and is refused by the check on `p`.
std::optional<int> read_int(const std::string& w, int min, int max) {
    int v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || p != w.data() + w.size() || v < min || v > max)
        return std::nullopt;
    return v;
}

std::optional<glm::vec2> read_vec(const std::vector<std::string>& w, size_t at) {
    // The pair must be the last two words of the line, which refuses trailing words and also keeps
    // both indexes inside the vector.
    if (w.size() != at + 2) return std::nullopt;
    const auto x = read_float(w[at]), y = read_float(w[at + 1]);
    if (!x || !y) return std::nullopt;
    return glm::vec2(*x, *y);
}

} // namespace

std::string ReplayEvent::exact(float v) {
    // Hexadecimal digits carry the float's bits without decimal rounding: 12 is 1.5 times 2 to the
    // 3rd, written `0x1.8p+3`.
    return fmt::format("{:a}", v);
}

std::string ReplayEvent::text() const {
    if (kind == Kind::screen) return fmt::format("screen {} {}", screen.x, screen.y);
    if (kind == Kind::mouse_finger) return fmt::format("mouse-finger {}", mouse_finger ? 1 : 0);
    if (kind == Kind::control) {
        std::string out;
        for (const auto& [k, w] : control_words)
            if (k == control.kind) out = std::string(w);
        if (takes_nothing(control.kind)) return out;
        if (takes_number(control.kind)) return out + fmt::format(" {}", control.action);
        // Look and stick are what remains here, and both carry a vector.
        return out + " " + exact(control.value.x) + " " + exact(control.value.y);
    }
    std::string out;
    for (const auto& [k, w] : input_words)
        if (k == input.kind) out = std::string(w);
    switch (input.kind) {
    case K::touch_down:
    case K::touch_move:
    case K::touch_up:
    case K::touch_cancel:
        return out + fmt::format(" {} ", input.touch_id) + exact(input.position.x) + " " +
               exact(input.position.y);
    case K::mouse_move:
        return out + " " + exact(input.position.x) + " " + exact(input.position.y);
    case K::mouse_down:
    case K::mouse_up:
        return out + fmt::format(" {}", static_cast<int>(input.button));
    case K::key_down:
    case K::key_up:
        return out + " " + std::string(key_name(input.key));
    }
    return out;
}

std::optional<ReplayEvent> ReplayEvent::parse(std::string_view line) {
    const std::vector<std::string> w = words_of(line);
    if (w.empty()) return std::nullopt;
    ReplayEvent e;
    if (w[0] == "screen") {
        if (w.size() != 3) return std::nullopt;
        // Each side must lie between 1 and 65536, so a zero or negative size is refused.
        const auto x = read_int(w[1], 1, 1 << 16), y = read_int(w[2], 1, 1 << 16);
        if (!x || !y) return std::nullopt;
        e.kind = Kind::screen;
        e.screen = {*x, *y};
        return e;
    }
    if (w[0] == "mouse-finger") {
        // The count is tested before `w[1]` is touched, since the line may hold the first word
        // alone.
        const auto on = w.size() == 2 ? read_int(w[1], 0, 1) : std::nullopt;
        if (!on) return std::nullopt;
        e.kind = Kind::mouse_finger;
        e.mouse_finger = *on == 1;
        return e;
    }
    if (w.size() < 2) return std::nullopt;
    const std::string head = w[0] + " " + w[1];
    if (w[0] == "c") {
        e.kind = Kind::control;
        // `kind` holds some value even when no table entry matches, so a separate flag has to tell
        // a match from a miss.
        bool known = false;
        for (const auto& [k, word] : control_words)
            if (word == head) {
                e.control.kind = k;
                known = true;
            }
        if (!known) return std::nullopt;
        if (takes_nothing(e.control.kind)) {
            if (w.size() != 2) return std::nullopt;
            return e;
        }
        if (takes_number(e.control.kind)) {
            // An action runs from 0 to 63, while the interactive flag is 0 or 1: `c press 63` is
            // read, `c ad-interactive 2` is not.
            const auto a = w.size() == 3
                               ? read_int(w[2], 0, e.control.kind == C::ad_interactive ? 1 : 63)
                               : std::nullopt;
            if (!a) return std::nullopt;
            e.control.action = *a;
            return e;
        }
        const auto v = read_vec(w, 2);
        if (!v) return std::nullopt;
        e.control.value = *v;
        return e;
    }
    // Input kinds carry at least one value, so this makes `w[2]` exist for the touch branch, which
    // reads it before `read_vec` has checked for exactly five words.
    if (w.size() < 3) return std::nullopt;
    bool known = false;
    for (const auto& [k, word] : input_words)
        if (word == head) {
            e.input.kind = k;
            known = true;
        }
    if (!known) return std::nullopt;
    switch (e.input.kind) {
    case K::touch_down:
    case K::touch_move:
    case K::touch_up:
    case K::touch_cancel: {
        const auto id = read_int(w[2], -1000000, 1000000);
        const auto at = read_vec(w, 3);
        if (!id || !at) return std::nullopt;
        e.input.touch_id = *id;
        e.input.position = *at;
        return e;
    }
    case K::mouse_move: {
        const auto at = read_vec(w, 2);
        if (!at) return std::nullopt;
        e.input.position = *at;
        return e;
    }
    case K::mouse_down:
    case K::mouse_up: {
        // The upper bound keeps the number below `mouse_button_count` before it is cast to the
        // enum.
        const auto b = w.size() == 3 ? read_int(w[2], 0, mouse_button_count - 1) : std::nullopt;
        if (!b) return std::nullopt;
        e.input.button = static_cast<MouseButton>(*b);
        return e;
    }
    case K::key_down:
    case K::key_up: {
        // `Key::count` stands for no key here, so a wrong number of words and an unknown name are
        // refused by the same test.
        const Key k = w.size() == 3 ? key_from_name(w[2]) : Key::count;
        if (k == Key::count) return std::nullopt;
        e.input.key = k;
        return e;
    }
    }
    return std::nullopt;
}

} // namespace th
