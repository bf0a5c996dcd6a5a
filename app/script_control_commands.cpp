// Script commands that act as the player does: taps, sliders, toggles, and the combat kit's damage.
#include "app/script_command.h"

#include "app/finger.h"
#include "level/enemy_wave_system.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

#include <fmt/format.h>

namespace th {

namespace {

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

ScriptDriver::Result kill_enemies(ScriptCall& c) {
    const auto& w = c.words();
    const auto n = w.empty() ? std::optional<int>(-1) : w.size() == 1 ? script_whole(w[0]) : std::nullopt;
    if (!n || (*n < 0 && !w.empty())) return c.bad("kill-enemies takes an optional whole number of enemies");
    EnemyWaveSystem* waves = c.engine.find_object_of_type<EnemyWaveSystem>();
    if (!waves) return c.bad("there is no wave system in this scene");
    int left = *n;
    const std::vector<ObjectHandle> wave = waves->EnemySpawned; // deaths may place the next wave
    for (const ObjectHandle& e : wave) {
        if (left == 0) break;
        CharacterDamage* d = e ? e->get<CharacterDamage>() : nullptr;
        if (!d || d->dead()) continue;
        d->ApplyDamage(d->hitPoints + 1.0f);
        --left;
    }
    return c.passed();
}

ScriptDriver::Result damage_player(ScriptCall& c) {
    const auto v = c.words().size() == 1 ? script_number(c.words()[0]) : std::nullopt;
    if (!v || *v < 0) return c.bad("damage-player takes a number of hit points");
    FPSPlayer* p = c.engine.find_object_of_type<FPSPlayer>();
    if (!p) return c.bad("there is no player in this scene");
    p->ApplyDamage(static_cast<float>(*v));
    return c.passed();
}

} // namespace

ScriptCommands control_script_commands() {
    return {
        {"press", press},
        {"slider", slider},
        {"toggle", toggle},
        {"kill-enemies", kill_enemies},
        {"damage-player", damage_player},
    };
}

} // namespace th
