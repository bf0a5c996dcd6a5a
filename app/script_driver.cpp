#include "app/script_driver.h"

#include "app/finger.h"

#include "level/enemy_wave_system.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/prefs/pref_text.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace th {

struct ScriptDriver::Line {
    int number = 0;
    std::string text;
    std::string command;
    std::vector<std::string> words; // the arguments, split at blanks
    /// Everything after the first `skip` arguments, as written.
    std::string rest(size_t skip) const {
        std::istringstream s(text);
        std::string w;
        s >> w; // the command
        for (size_t i = 0; i < skip; ++i) s >> w;
        std::string r;
        std::getline(s, r);
        const size_t a = r.find_first_not_of(" \t");
        return a == std::string::npos ? std::string() : r.substr(a);
    }
};

namespace {

std::optional<double> number(const std::string& s) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> whole(const std::string& s) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::string shown(const PrefStore::Value& v) { return format_pref_value(v); }

constexpr float frame_seconds = 1.0f / 60.0f;

} // namespace

ScriptDriver::ScriptDriver(Engine& engine, HeadlessBackend& backend, std::ostream& out, std::ostream& err)
    : engine_(engine), backend_(backend), out_(out), err_(err) {}

ScriptDriver::Result ScriptDriver::fail(const Line& line, const std::string& message, Result kind) {
    err_ << script_ << ":" << line.number << ": " << (kind == expectation_failed ? "failed: " : "cannot run: ")
         << line.text << "\n  " << message << "\n";
    return kind;
}

ScriptDriver::Result ScriptDriver::run(std::istream& in, const std::string& name) {
    script_ = name;
    std::string text;
    int number = 0;
    while (!quit_ && std::getline(in, text)) {
        ++number;
        if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
        Line line;
        line.number = number;
        line.text = text;
        std::istringstream words(text);
        if (!(words >> line.command)) continue;
        for (std::string w; words >> w;) line.words.push_back(w);
        const Result r = command(line);
        if (r != passed) return r;
        if (Application::quit_requested()) break;
    }
    return passed;
}

ScriptDriver::Result ScriptDriver::command(const Line& l) {
    const std::string& c = l.command;
    const auto& w = l.words;
    auto bad = [&](const std::string& why) { return fail(l, why, cannot_run); };
    auto expect = [&](bool held, const std::string& found) { return held ? passed : fail(l, found, expectation_failed); };
    auto object_at = [&](const std::string& path) -> SceneObject* { return engine_.find_path(path); };

    if (c == "frames") {
        const auto n = w.size() == 1 ? whole(w[0]) : std::nullopt;
        if (!n || *n < 0) return bad("frames takes one whole number of frames");
        backend_.frames(*n);
        return passed;
    }
    if (c == "wait") {
        const auto s = w.size() == 1 ? number(w[0]) : std::nullopt;
        if (!s || *s < 0) return bad("wait takes a number of seconds");
        backend_.frames(static_cast<int64_t>(std::ceil(*s / backend_.frame_time() - 1e-6)));
        return passed;
    }
    if (c == "wait-scene") {
        if (w.empty() || w.size() > 2) return bad("wait-scene takes a scene name and an optional time-out in seconds");
        const auto timeout = w.size() == 2 ? number(w[1]) : std::optional<double>(30.0);
        if (!timeout || *timeout < 0) return bad("the time-out must be a number of seconds");
        const auto limit = static_cast<int64_t>(std::ceil(*timeout / backend_.frame_time()));
        const bool reached = backend_.frames_until([&] { return engine_.active_scene() == w[0]; }, limit);
        return expect(reached, fmt::format("scene '{}' not reached within {} s; the scene is '{}'", w[0], *timeout,
                                           engine_.active_scene()));
    }
    if (c == "press") {
        if (w.size() != 1) return bad("press takes one object path");
        SceneObject* o = object_at(w[0]);
        if (!o) return bad(fmt::format("no object at '{}'", w[0]));
        Button* b = o->get<Button>();
        if (!b) return bad(fmt::format("'{}' has no button", w[0]));
        if (!o->get<UiRect>()) return bad(fmt::format("'{}' has no rectangle to tap", w[0]));
        const std::string why = Finger(backend_).tap(*o);
        return expect(why.empty(), why);
    }
    if (c == "slider" || c == "toggle") {
        if (w.size() != 2) return bad(c + " takes an object path and a value");
        SceneObject* o = object_at(w[0]);
        if (!o) return bad(fmt::format("no object at '{}'", w[0]));
        if (!o->active_in_hierarchy()) return fail(l, fmt::format("'{}' is hidden", w[0]), expectation_failed);
        if (c == "slider") {
            Slider* s = o->get<Slider>();
            const auto v = number(w[1]);
            if (!s) return bad(fmt::format("'{}' has no slider", w[0]));
            if (!v) return bad("the slider value must be a number");
            s->set_value(static_cast<float>(*v));
        } else {
            Toggle* t = o->get<Toggle>();
            if (!t) return bad(fmt::format("'{}' has no toggle", w[0]));
            if (w[1] != "on" && w[1] != "off") return bad("toggle takes on or off");
            t->set_on(w[1] == "on");
        }
        return passed;
    }
    if (c == "kill-enemies") {
        const auto n = w.empty() ? std::optional<int>(-1) : w.size() == 1 ? whole(w[0]) : std::nullopt;
        if (!n || (*n < 0 && !w.empty())) return bad("kill-enemies takes an optional whole number of enemies");
        EnemyWaveSystem* waves = engine_.find_object_of_type<EnemyWaveSystem>();
        if (!waves) return bad("there is no wave system in this scene");
        int left = *n;
        const std::vector<ObjectHandle> wave = waves->EnemySpawned; // deaths may place the next wave
        for (const ObjectHandle& e : wave) {
            if (left == 0) break;
            CharacterDamage* d = e ? e->get<CharacterDamage>() : nullptr;
            if (!d || d->dead()) continue;
            d->ApplyDamage(d->hitPoints + 1.0f);
            --left;
        }
        return passed;
    }
    if (c == "damage-player") {
        const auto v = w.size() == 1 ? number(w[0]) : std::nullopt;
        if (!v || *v < 0) return bad("damage-player takes a number of hit points");
        FPSPlayer* p = engine_.find_object_of_type<FPSPlayer>();
        if (!p) return bad("there is no player in this scene");
        p->ApplyDamage(static_cast<float>(*v));
        return passed;
    }
    if (c == "set-pref") {
        if (w.size() < 3) return bad("set-pref takes a key, a kind (int, float, string) and a value");
        const std::string value = l.rest(2);
        if (w[1] == "int") {
            const auto v = whole(value);
            if (!v) return bad("the value must be a whole number");
            Prefs::set_int(w[0], *v);
        } else if (w[1] == "float") {
            const auto v = number(value);
            if (!v) return bad("the value must be a number");
            Prefs::set_float(w[0], static_cast<float>(*v));
        } else if (w[1] == "string") {
            Prefs::set_string(w[0], value);
        } else {
            return bad("the kind must be int, float or string");
        }
        return passed;
    }
    if (c == "expect-pref" || c == "expect-pref-range" || c == "expect-no-pref") {
        if (w.empty()) return bad(c + " needs a key");
        const auto entries = Prefs::store().entries();
        const PrefStore::Entry* found = nullptr;
        for (const auto& e : entries)
            if (e.key == w[0]) found = &e;
        if (c == "expect-no-pref") {
            if (w.size() != 1) return bad("expect-no-pref takes one key");
            return expect(!found, fmt::format("'{}' is saved as {}", w[0], found ? shown(found->value) : ""));
        }
        if (!found) return fail(l, fmt::format("'{}' is not saved", w[0]), expectation_failed);
        std::optional<double> have;
        if (const int* i = std::get_if<int>(&found->value)) have = *i;
        if (const float* f = std::get_if<float>(&found->value)) have = *f;
        if (c == "expect-pref-range") {
            const auto lo = w.size() == 3 ? number(w[1]) : std::nullopt;
            const auto hi = w.size() == 3 ? number(w[2]) : std::nullopt;
            if (!lo || !hi) return bad("expect-pref-range takes a key and two numbers");
            if (!have) return fail(l, fmt::format("'{}' is the text {}", w[0], shown(found->value)), expectation_failed);
            return expect(*have >= *lo && *have <= *hi,
                          fmt::format("'{}' is {}, not within {} to {}", w[0], shown(found->value), w[1], w[2]));
        }
        if (w.size() < 2) return bad("expect-pref takes a key and a value");
        const std::string want = l.rest(1);
        bool same;
        if (have) {
            const auto v = number(want);
            same = v && std::abs(*v - *have) <= 1e-6 * std::max(1.0, std::abs(*v));
        } else {
            same = std::get<std::string>(found->value) == want;
        }
        return expect(same, fmt::format("'{}' is {}", w[0], shown(found->value)));
    }
    if (c == "dump-prefs") {
        if (!w.empty()) return bad("dump-prefs takes nothing");
        for (const auto& e : Prefs::store().entries()) out_ << format_pref_entry(e) << "\n";
        return passed;
    }
    if (c == "expect-scene") {
        if (w.size() != 1) return bad("expect-scene takes one scene name");
        return expect(engine_.active_scene() == w[0], fmt::format("the scene is '{}'", engine_.active_scene()));
    }
    if (c == "expect-active" || c == "expect-inactive") {
        if (w.size() != 1) return bad(c + " takes one object path");
        SceneObject* o = object_at(w[0]);
        if (!o) return bad(fmt::format("no object at '{}'", w[0]));
        const bool want = c == "expect-active";
        return expect(o->active_in_hierarchy() == want,
                      fmt::format("'{}' is {}", w[0], o->active_in_hierarchy() ? "active" : "hidden"));
    }
    if (c == "expect-text") {
        if (w.empty()) return bad("expect-text takes an object path and a text");
        SceneObject* o = object_at(w[0]);
        if (!o) return bad(fmt::format("no object at '{}'", w[0]));
        TextLabel* t = o->get_in_children<TextLabel>(true);
        if (!t) return bad(fmt::format("'{}' has no text", w[0]));
        const std::string want = l.rest(1);
        return expect(t->text == want, fmt::format("the text is \"{}\"", t->text));
    }
    if (c == "quit") {
        quit_ = true;
        return passed;
    }
    return bad(fmt::format("unknown command '{}'", c));
}

} // namespace th
