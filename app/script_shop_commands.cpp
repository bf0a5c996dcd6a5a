// Script commands for the shops and the fights they pay for: the purchase store's answer, a fight
// played with the carried weapon through the kit's controls, and the damage its hits did.
#include "app/combat_pilot.h"
#include "app/script_command.h"

#include "level/enemy_wave_system.h"
#include "level/in_game_gui.h"
#include "platform/kit/character_damage.h"
#include "platform/services/local_purchase_service.h"

#include <fmt/format.h>

#include <algorithm>

namespace th {

namespace {

// Sets how purchases are answered, plays a fight and checks the damage it did. fight empties
// c.session.hits, then lets listeners on the enemies add to it while a pilot steers frame by
// frame, and it passes when the level ends in time. expect-hit-damage reads the same list
// afterwards, so it needs a fight before it.
ScriptDriver::Result purchase_answer(ScriptCall& c) {
    const auto mode =
        c.words().size() == 1 ? LocalPurchaseService::mode_named(c.words()[0]) : std::nullopt;
    if (!mode) return c.bad("purchase-answer takes ask, approve, decline or fail");
    LocalPurchaseService::instance().set_mode(*mode);
    return c.passed();
}

ScriptDriver::Result fight(ScriptCall& c) {
    const auto seconds = c.words().size() == 1 ? script_number(c.words()[0]) : std::nullopt;
    if (!seconds || *seconds <= 0) return c.bad("fight takes a number of seconds");
    CombatPilot pilot(c.engine);
    InGameGUI* gui = c.engine.find_object_of_type<InGameGUI>();
    EnemyWaveSystem* waves = c.engine.find_object_of_type<EnemyWaveSystem>();
    if (!pilot.ready() || !gui || !waves) return c.bad("there is no level to fight in");
    // Cleared only once there is a level to fight in, so a refused fight keeps the earlier hits.
    c.session.hits.clear();
    // Pairs each enemy with its listener's id for the removal at the end; handles are used because
    // an enemy may be gone by then.
    std::vector<std::pair<Handle<CharacterDamage>, KitEvent<float>::ListenerId>> heard;
    const int64_t frames = c.frames_for(*seconds);
    // The end is tested before each frame, so a level that is already over runs none and passes.
    for (int64_t f = 0; f < frames && !gui->ended(); ++f) {
        // Each wave brings new soldiers; every one is listened to from the frame it stands.
        for (const ObjectHandle& e : waves->EnemySpawned) {
            CharacterDamage* d = e ? e->get<CharacterDamage>() : nullptr;
            // Skips those already listened to; a second listener would record each hit twice.
            if (!d || std::any_of(heard.begin(), heard.end(),
                                  [d](const auto& h) { return h.first.get() == d; }))
                continue;
            std::vector<float>& hits = c.session.hits;
            heard.emplace_back(d, d->onHit.add([&hits](float damage) { hits.push_back(damage); }));
        }
        // Steers first, so the controls are set when the frame runs.
        pilot.steer();
        c.backend.frame();
    }
    // Listeners left in place would go on adding hits to the session in later frames.
    for (auto& [d, id] : heard)
        if (CharacterDamage* body = d.get()) body->onHit.remove(id);
    return c.expect(gui->ended(),
                    fmt::format("the level is still running after {} seconds", *seconds));
}

ScriptDriver::Result expect_hit_damage(ScriptCall& c) {
    const auto& w = c.words();
    const auto low = w.size() == 2 ? script_number(w[0]) : std::nullopt;
    const auto high = w.size() == 2 ? script_number(w[1]) : std::nullopt;
    if (!low || !high)
        return c.bad("expect-hit-damage takes the least and the most damage of the weakest hit");
    const auto& hits = c.session.hits;
    if (hits.empty()) return c.failed("no hit was recorded (fight first)");
    const float least = *std::min_element(hits.begin(), hits.end());
    // Both ends are allowed, and only the weakest hit counts: hits of 12, 30 and 18 pass for 10 to
    // 15.
    return c.expect(least >= *low && least <= *high,
                    fmt::format("the weakest of {} hits did {:g} damage", hits.size(), least));
}

} // namespace

ScriptCommands shop_script_commands() {
    return {
        {"purchase-answer", purchase_answer},
        {"fight", fight},
        {"expect-hit-damage", expect_hit_damage},
    };
}

} // namespace th
