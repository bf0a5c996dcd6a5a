/*
 * Places a level's enemies on spawn markers wave by wave, counts their deaths, and then either
 * places the next wave or reports the win. A wave goes from a random draw among the markers at a
 * suitable distance to one copied enemy per marker, collected in EnemySpawned, which the attack
 * and visibility switches work through. The first wave is placed before play starts and waits for
 * MakeEneiesAllowAttack, which also sets the number to kill. EnemyDiedNew counts that number down,
 * so it has to be set before the first death.
 */
#include "level/enemy_wave_system.h"

#include "level/game_manager.h"
#include "level/game_starter.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/kit/ai.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(EnemyWaveSystem,
              {"CheckDistanceAndSpawnEnemyNew", &EnemyWaveSystem::CheckDistanceAndSpawnEnemyNew},
              {"SpawnEnemyForFirstLevel", &EnemyWaveSystem::SpawnEnemyForFirstLevel},
              {"EnemyDiedNew", &EnemyWaveSystem::EnemyDiedNew},
              {"MakeEneiesAllowAttack", &EnemyWaveSystem::MakeEneiesAllowAttack},
              {"StopAllEnemies", &EnemyWaveSystem::StopAllEnemies},
              {"StartAllEnemies", &EnemyWaveSystem::StartAllEnemies},
              {"MakeAllEnemies", &EnemyWaveSystem::MakeAllEnemies},
              {"CheckDistanceAndSpawnEnemy", &EnemyWaveSystem::CheckDistanceAndSpawnEnemy},
              {"EnemyDied", &EnemyWaveSystem::EnemyDied})

size_t EnemyWaveSystem::row(size_t table_size, const char* table) const {
    const int level = GameManager::level_no;
    if (level >= 0 && static_cast<size_t>(level) < table_size) return static_cast<size_t>(level);
    // In a table of 5 rows level 3 uses row 3, while level 7 or a negative level uses row 4. An
    // empty table gives 0, which is no valid index, so the callers test for an empty table first.
    const size_t last = table_size == 0 ? 0 : table_size - 1;
    log_warning("level {} is beyond the {} table ({} rows); using row {}", level, table, table_size,
                last);
    return last;
}

void EnemyWaveSystem::CheckDistanceAndSpawnEnemyNew(SceneObject* origin) {
    // The lists are emptied before the guard: after a null origin the switches find no enemy of
    // the previous wave to act on.
    SlectedPoints.clear();
    FilteredPoints.clear();
    EnemySpawned.clear();
    if (!origin || MyLevels.empty()) return;
    const int w = WaveSpawned;
    const LEVELS& level = MyLevels[row(MyLevels.size(), "waves")];
    int count = 1;
    if (w >= 0 && static_cast<size_t>(w) < level.NumOfWaves.size())
        count = level.NumOfWaves[w].NumOfEnemiesInWave;
    else
        log_warning("level {} has no wave {}; placing one enemy", GameManager::level_no, w);
    place(*origin, count);
    // Wave 0 waits for the start button, but a later wave arrives during play and is released at
    // once. The release also refills the kill count, which has just run down to 0.
    if (w >= 1) MakeEneiesAllowAttack();
    WaveSpawned = w + 1;
}

void EnemyWaveSystem::CheckDistanceAndSpawnEnemy(SceneObject* origin) {
    if (!origin || EnemiesInThisLevel.empty()) return;
    place(*origin, EnemiesInThisLevel[row(EnemiesInThisLevel.size(), "single-wave count")]);
}

void EnemyWaveSystem::place(SceneObject& origin, int count) {
    const game_starter* starter = StarterScript.get();
    if (!starter || MinDistEnemiesFromPlayer.empty() || MaxDistEnemiesFromPlayer.empty()) return;
    const float min =
        MinDistEnemiesFromPlayer[row(MinDistEnemiesFromPlayer.size(), "minimum distance")];
    const float max =
        MaxDistEnemiesFromPlayer[row(MaxDistEnemiesFromPlayer.size(), "maximum distance")];
    const glm::vec3 at = origin.transform().position();

    std::vector<ObjectHandle> markers;
    for (const ObjectHandle& m : starter->SpawningPoints)
        if (m) markers.push_back(m);
    for (const ObjectHandle& m : markers) {
        const float d = glm::distance(m->transform().position(), at);
        // A maximum of 0 means no upper limit: with a minimum of 10, a marker 50 away is accepted
        // for maximum 0 and refused for maximum 40.
        if (max == 0.0f ? d >= min : (d >= min && d <= max)) SlectedPoints.push_back(m);
    }
    if (SlectedPoints.empty()) {
        // The level data should never let this happen; rather than fail, use the markers
        // farthest from the origin.
        if (markers.empty()) {
            log_error("no spawn markers to place a wave at");
            return;
        }
        std::vector<ObjectHandle> far = markers;
        std::stable_sort(far.begin(), far.end(), [&](const ObjectHandle& a, const ObjectHandle& b) {
            return glm::distance(a->transform().position(), at) >
                   glm::distance(b->transform().position(), at);
        });
        // Of 8 markers, a wave of 3 keeps the three farthest. At least one is kept even for a
        // count of 0, because the draw below needs a candidate.
        far.resize(std::min(far.size(), static_cast<size_t>(std::max(count, 1))));
        log_warning("no spawn marker between {} and {} m of '{}' on level {}; placing the wave at "
                    "the {} farthest markers",
                    min, max, origin.name(), GameManager::level_no, far.size());
        SlectedPoints = std::move(far);
    }

    const int candidates = static_cast<int>(SlectedPoints.size());
    FilteredPoints.push_back(SlectedPoints[Random::range(0, candidates)]);
    // Too few markers for one enemy each: 2 candidates for 5 enemies give a wave of 2.
    // MakeEneiesAllowAttack counts the enemies really placed, so such a wave can still be
    // finished.
    if (candidates < count) {
        SpawnEnemyAt(SlectedPoints);
        return;
    }
    for (int i = 0; i < count - 1; ++i) {
        // Draws again until an unused marker comes up. The test above ensures at least `count`
        // candidates, so the loop ends as long as no marker is listed twice in SpawningPoints.
        for (;;) {
            const ObjectHandle& pick = SlectedPoints[Random::range(0, candidates)];
            if (std::find(FilteredPoints.begin(), FilteredPoints.end(), pick) ==
                FilteredPoints.end()) {
                FilteredPoints.push_back(pick);
                break;
            }
        }
    }
    SpawnEnemyAt(FilteredPoints);
}

SceneObject* EnemyWaveSystem::copy_enemy(const glm::vec3& where, const glm::quat& facing) {
    if (EnemyToSpawn.empty()) {
        log_error("EnemyWaveSystem on '{}': no enemy templates", object().name());
        return nullptr;
    }
    // The template is drawn for each copy, so one wave can mix several kinds of enemy.
    const SceneTemplate& t = EnemyToSpawn[Random::range(0, static_cast<int>(EnemyToSpawn.size()))];
    return object().engine().instantiate(t, where, facing);
}

void EnemyWaveSystem::SpawnEnemyAt(const std::vector<ObjectHandle>& list) {
    for (const ObjectHandle& m : list) {
        if (!m) continue;
        if (SceneObject* e = copy_enemy(m->transform().position(), glm::quat(1, 0, 0, 0)))
            EnemySpawned.emplace_back(e);
    }
}

void EnemyWaveSystem::SpawnEnemyForFirstLevel() {
    if (!FirstLevelPos) return;
    // The tutorial enemy faces the way its marker faces, as the player does at its marker.
    if (SceneObject* e = copy_enemy(FirstLevelPos->transform().position(),
                                    FirstLevelPos->transform().rotation()))
        EnemySpawned.emplace_back(e);
    // The tutorial enemy counts as wave 0; a following placement would use wave index 1.
    ++WaveSpawned;
}

void EnemyWaveSystem::MakeEneiesAllowAttack() {
    TotalEnemiesSpawned = static_cast<int>(EnemySpawned.size());
    set_allowed(true);
}

void EnemyWaveSystem::set_allowed(bool allowed) {
    for (const ObjectHandle& e : EnemySpawned)
        if (e)
            if (AI* ai = e->get_in_children<AI>(true)) ai->IsAllowToAttack = allowed;
}

void EnemyWaveSystem::StopAllEnemies() {
    set_allowed(false);
}
void EnemyWaveSystem::StartAllEnemies() {
    set_allowed(true);
}

void EnemyWaveSystem::MakeAllEnemies(bool status) {
    for (const ObjectHandle& e : EnemySpawned)
        if (e) e->set_active(status);
}

SceneObject* EnemyWaveSystem::GiveEnemy() const {
    return EnemySpawned.empty() ? nullptr : EnemySpawned.front().get();
}

void EnemyWaveSystem::EnemyDiedNew() {
    --TotalEnemiesSpawned;
    ++GameManager::soldier_killed;
    if (TotalEnemiesSpawned > 0) return;
    const LEVELS* level = MyLevels.empty() ? nullptr : &MyLevels[row(MyLevels.size(), "waves")];
    // WaveSpawned is the number of waves already placed. In a level of 3 waves, the last death of
    // the first wave finds 1 and places index 1, and the last death of the third finds 3 and wins.
    // Without wave data the win comes at once.
    if (!level || WaveSpawned >= static_cast<int>(level->NumOfWaves.size())) {
        if (GameManager* gm = GameManagerScript.get()) gm->CallGameWon();
        return;
    }
    log_info("Call next wave{}", WaveSpawned);
    CheckDistanceAndSpawnEnemyNew(Player.get());
}

void EnemyWaveSystem::EnemyDied() {
    --TotalEnemiesSpawned;
    ++GameManager::soldier_killed;
    if (TotalEnemiesSpawned <= 0)
        if (GameManager* gm = GameManagerScript.get()) gm->CallGameWon();
}

} // namespace th
