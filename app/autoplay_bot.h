#pragma once
// The autoplay bot: plays from the first start like a player, through the screens' buttons and
// the combat kit's controls only. It answers the consent question, goes through the main menu,
// starts the newest level, fights it (CombatPilot), and goes on with the next level; a lost level
// is played again. It reads what is on screen and in the saved state and never changes either.
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"

#include <ostream>

namespace th {

class AutoplayBot {
public:
    AutoplayBot(Engine& engine, HeadlessBackend& backend, std::ostream& out);
    /// Plays `levels` levels, one line each on `out`: level, outcome, kills, coins earned, seconds
    /// of game time. Returns the number of levels won.
    int play(int levels);
    /// Seconds of game time a level may take before the bot gives up on it.
    float level_time_limit = 900.0f;

private:
    /// One step in a menu scene; false when the bot is stuck.
    bool menu_step();
    enum class Fight { played, left, stuck };
    /// Plays the level in scene "1" to its end and leaves it.
    Fight fight(int& won);

    Engine& engine_;
    HeadlessBackend& backend_;
    std::ostream& out_;
};

} // namespace th
