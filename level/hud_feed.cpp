#include "level/hud_feed.h"

#include "level/game_manager.h"
#include "level/health_bar_controller.h"
#include "level/in_game_gui.h"
#include "platform/core/time.h"
#include "platform/kit/fps_player.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(HudFeed, {"show_health", &HudFeed::show_health})

void HudFeed::on_first_frame() {
    if (FPSPlayer* p = player.get()) {
        listener_ = p->onHealthChanged.add([self = Handle<HudFeed>(this)](float hit_points) {
            if (HudFeed* feed = self.get()) feed->show_health(hit_points);
        });
        show_health(p->hitPoints);
    }
}

void HudFeed::on_destroyed() {
    if (FPSPlayer* p = player.get()) p->onHealthChanged.remove(listener_);
}

void HudFeed::show_health(float hit_points) {
    // Rounded up: a player who is still alive never reads 0.
    // Held below what an int holds: an armour saved before its cap may be far beyond it.
    const int shown = static_cast<int>(std::ceil(std::clamp(hit_points, 0.0f, 1e9f)));
    if (InGameGUI* g = gui.get()) g->health_changes(100 - shown);
    if (health_bar_controller* bar = health_bar.get()) bar->change_health(shown);
}

void HudFeed::on_frame() {
    InGameGUI* g = gui.get();
    if (!g) return;
    // The last kill ends the level in the same moment: the read-out still shows it.
    if (GameManager::soldier_killed != kills_shown_) {
        kills_shown_ = GameManager::soldier_killed;
        g->update_soldier_killed();
    }
    if (g->is_game_ended) return;
    if (const GameManager* referee = g->manager_script.get(); referee && referee->is_game_ended())
        return;
    // Frozen (before the start button, paused, in the store) the time stands still.
    g->time_remain = std::max(0.0f, g->time_remain - Time::delta());
    g->update_time_gui();
}

} // namespace th
