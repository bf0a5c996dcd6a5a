/*
 * Builds one translated line from the current level's wave table and the HUD's remaining time,
 * leaving the label untouched if the wave system or label is missing.
 */
#include "level/level_brief.h"

#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/in_game_gui.h"
#include "localisation/language_changer_manager.h"
#include "platform/ui/text_label.h"

#include <fmt/format.h>

#include <cmath>

namespace th {

TH_OPERATIONS(LevelBrief)

void LevelBrief::brief() {
    const EnemyWaveSystem* w = waves.get();
    TextLabel* t = facts.get();
    if (!w || !t) return;
    // A negative level number becomes 0 before the cast, which would otherwise wrap to a huge
    // index and pick the last row.
    const size_t n = static_cast<size_t>(std::max(0, GameManager::level_no));
    // Beyond its table a level plays the table's last row, as the wave system does.
    const LEVELS* level =
        w->MyLevels.empty() ? nullptr : &w->MyLevels[std::min(n, w->MyLevels.size() - 1)];
    int soldiers = 0;
    if (level)
        for (const Waves& wave : level->NumOfWaves)
            soldiers += wave.NumOfEnemiesInWave;
    // Rounding comes before the split, so 119.6 gives 120 and shows 02:00, never 01:60.
    const int seconds = gui.get() ? static_cast<int>(std::lround(gui->time_remain)) : 0;
    t->text = Language_Changer_Manager::text_with(
        facts_words, {{"{waves}", std::to_string(level ? level->NumOfWaves.size() : 0)},
                      {"{soldiers}", std::to_string(soldiers)},
                      {"{time}", fmt::format("{:02}:{:02}", seconds / 60, seconds % 60)}});
}

} // namespace th
