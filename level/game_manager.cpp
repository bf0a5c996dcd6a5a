/*
 * Brings a level to its end by two roads that both arrive at InGameGUI::game_is_ended. CallGameWon
 * and CallGameFail call it directly, while the other requests store the outcome, latch
 * game_end_called and let a delayed message to this same object carry it. The latch covers just
 * the delayed road; if both roads are taken, InGameGUI keeps the first end that reaches it.
 */
#include "level/game_manager.h"

#include "level/enemy_wave_system.h"
#include "level/in_game_gui.h"
#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(GameManager, {"CallGameWon", &GameManager::CallGameWon},
              {"CallGameFail", &GameManager::CallGameFail},
              {"game_won_called", &GameManager::game_won_called},
              {"game_lost_called", &GameManager::game_lost_called},
              {"player_dead", &GameManager::player_dead},
              {"call_game_end", &GameManager::call_game_end},
              {"send_msg_for_game_end", &GameManager::send_msg_for_game_end})

int GameManager::level_no = 1;
int GameManager::soldier_killed = 0;
int GameManager::weapon_upgrade_no = 0;

void GameManager::on_first_frame() {
    // The count is static and would otherwise carry over from the level played before.
    soldier_killed = 0;
}

InGameGUI* GameManager::gui() const {
    return object().get<InGameGUI>();
}

void GameManager::CallGameWon() {
    if (InGameGUI* g = gui()) g->game_is_ended(true);
}

void GameManager::CallGameFail() {
    if (EnemyWaveSystem* w = WaveSystem.get()) w->StopAllEnemies();
    if (InGameGUI* g = gui()) g->game_is_ended(false);
}

// Once an end is requested its outcome stands: a later request must not overwrite the outcome
// the pending end message will carry.
void GameManager::game_won_called() {
    if (game_end_called) return;
    is_game_status = true;
    call_game_end();
}

void GameManager::game_lost_called() {
    if (game_end_called) return;
    is_game_status = false;
    call_game_end();
}

void GameManager::player_dead() {
    if (game_end_called) return;
    is_game_status = false;
    call_game_end();
}

void GameManager::call_game_end() {
    if (game_end_called) return;
    game_end_called = true;
    // The message reads is_game_status when it is sent, not now, so the outcome must stay
    // unchanged during the delay.
    invoke("send_msg_for_game_end", 0.4f);
    Engine& e = object().engine();
    if (SceneObject* voice = e.find_with_tag("interactive_sound"))
        e.send_message(*voice, std::string_view(is_game_status ? "play_mission_accomplished"
                                                               : "play_generic_mission_fail"));
}

void GameManager::send_msg_for_game_end() {
    object().engine().send_message(object(), "game_is_ended", is_game_status);
}

} // namespace th
