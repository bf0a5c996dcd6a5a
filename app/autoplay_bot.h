#pragma once
// The autoplay bot: plays from the first start like a player, through the screens' buttons and
// the combat kit's controls only. It answers the consent question, goes through the main menu,
// starts the newest level (paging through the level selection to it), fights it (CombatPilot),
// and goes on with the next level; a lost level is played again. Once every level is done (the
// newest is on no page) it plays them again in turn, from the first, as a player who has finished
// the game picks the open levels one after another, and after the last page's last level it
// begins again with the first. It reads what is on screen and in the saved state and never
// changes either.
#include "app/bot_profile.h"
#include "app/finger.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"

#include <array>
#include <functional>
#include <ostream>
#include <random>

namespace th {

/// What one level played by the bot came to.
struct LevelRecord {
    int level = 0;
    bool won = false;
    /// The player was killed (a level lost otherwise ran out of time).
    bool died = false;
    int kills = 0;
    /// Coins gained from the level's start to its settled results.
    int coins_earned = 0;
    /// Coins the balance fell by between the previous level's results and this level's start
    /// (what the shops took).
    int coins_spent = 0;
    /// Medic kits and air strikes used in the level.
    int items_used = 0;
    /// Seconds of game time from the start button to the end.
    double seconds = 0.0;
    /// The coin balance once the results had settled.
    int coins = 0;
};

class AutoplayBot {
  public:
    AutoplayBot(Engine& engine, HeadlessBackend& backend, std::ostream& out);
    /// Plays `levels` levels, one line each on `out`: level, outcome, kills, coins earned, seconds
    /// of game time. Returns the number of levels won.
    int play(int levels);
    /// Levels played to their end by the last `play` (fewer than asked when the bot got stuck).
    int levels_played() const { return played_; }
    /// Seconds of game time a level may take before the bot gives up on it.
    float level_time_limit = 900.0f;
    /// How the bot plays (the default: quick, exact, a medic kit below 60, never spends or takes
    /// an offer).
    BotProfile profile;
    /// Fights as a person of the profile's skill would (HumanPilot) instead of the quick pilot.
    bool like_a_person = false;
    /// Told of every level played to its end.
    std::function<void(const LevelRecord&)> on_level;
    /// Told of every level as it starts (its start button pressed), lost levels played again
    /// included: the same moment of every level, the scene before it gone.
    std::function<void(int level)> on_level_start;
    /// Frames the bot waits for a level's start button before it gives up (30 s).
    int start_wait_frames = 30 * 60;

  private:
    /// One step in a menu scene; false when the bot is stuck.
    bool menu_step();
    enum class Fight { played, left, stuck };
    /// Closes an offer panel that came up (no thanks, or OK); false when none shows.
    bool close_offer(Finger& finger);
    /// The open slot of level `level` on the page shown, or null.
    SceneObject* level_slot(int level) const;
    /// The level the bot looks for on the level selection: the newest, or once every level is
    /// done the next one to play again.
    int wanted_level() const;
    /// The wanted level is on no page: the newest turns the bot to playing the levels again, the
    /// one after the last level turns it back to the first. False when not even that is open.
    bool wanted_level_missing();
    /// Pages turned in a row without finding the wanted level: past every page, it is nowhere.
    static constexpr int max_pages = 12;
    /// Plays the level in scene "1" to its end and leaves it.
    Fight fight(int& won);

    Engine& engine_;
    HeadlessBackend& backend_;
    std::ostream& out_;
    /// Goes to the armoury and back, buying and upgrading as the profile's chances say.
    void visit_armoury(Finger& finger);
    /// True with chance `p`, from the bot's own draws.
    bool chance(float p);
    int pages_turned_ = 0;
    /// Every level is done: the bot plays them again in turn, `replay_next_` (the one after the
    /// last level won) the next one.
    bool replaying_ = false;
    int replay_next_ = 1;
    /// The armoury was visited since the last level.
    bool shopped_ = false;
    int played_ = 0;
    /// The balance after the last level's results, to tell what the shops took since.
    int coins_after_last_ = -1;
    std::mt19937 draws_{1};
    /// The buttons that close an offer, once found (as many as the offers there are).
    std::array<ObjectHandle, 7> offer_buttons_;
    bool seeded_ = false;
};

} // namespace th
