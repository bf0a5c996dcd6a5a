#pragma once
// The referee of a level: turns the win and loss reports into one end of the level, and holds
// the process-wide level number and kill count.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class EnemyWaveSystem;
class InGameGUI;

class GameManager : public Behaviour {
    TH_BEHAVIOUR(GameManager)
  public:
    /// Number of the level being played, from 1; set by the menus, raised by the HUD's next.
    static int level_no;
    /// Enemies killed in the current level.
    static int soldier_killed;
    /// Weapon chosen for upgrading in the weapon shop.
    static int weapon_upgrade_no;

    Handle<EnemyWaveSystem> WaveSystem;
    bool game_end_called = false;
    bool is_game_status = false;

    /// Ends the level as won at once.
    void CallGameWon();
    /// Ends the level as lost at once; the enemies stop attacking first.
    void CallGameFail();
    /// Requests the deferred end as won.
    void game_won_called();
    /// Requests the deferred end as lost (the level timer's road).
    void game_lost_called();
    /// Requests the deferred end as lost.
    void player_dead();
    /// The deferred end: only the first request counts; the end message follows 0.4 s later.
    void call_game_end();
    /// Sends "game_is_ended" with the outcome to this object.
    void send_msg_for_game_end();
    bool is_game_ended() const { return game_end_called; }

  protected:
    void on_first_frame() override;

  private:
    InGameGUI* gui() const;
};

} // namespace th
