#pragma once
// The enemy waves of a level: how many enemies, in how many waves, placed at which markers; the
// switches that let the current wave attack, stop, or disappear; and the win on the last death.
#include "level/waves.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/scene_template.h"

#include <vector>

namespace th {

class GameManager;
class game_starter;

class EnemyWaveSystem : public Behaviour {
    TH_BEHAVIOUR(EnemyWaveSystem)
  public:
    // Set in the scene, indexed by the level number (entry 0 unused).
    std::vector<LEVELS> MyLevels;
    std::vector<float> MinDistEnemiesFromPlayer;
    std::vector<float> MaxDistEnemiesFromPlayer;
    std::vector<int> EnemiesInThisLevel;
    std::vector<SceneTemplate> EnemyToSpawn;
    ObjectHandle FirstLevelPos;
    Handle<game_starter> StarterScript;
    Handle<GameManager> GameManagerScript;
    ObjectHandle Player;

    // Run-time.
    std::vector<ObjectHandle> SlectedPoints;
    std::vector<ObjectHandle> FilteredPoints;
    std::vector<ObjectHandle> EnemySpawned;
    int TotalEnemiesSpawned = 0;
    int WaveSpawned = 0;

    /// Places the next wave of the current level around `origin`.
    void CheckDistanceAndSpawnEnemyNew(SceneObject* origin);
    /// Places the single enemy of the first-level tutorial.
    void SpawnEnemyForFirstLevel();
    /// One enemy of the current wave died.
    void EnemyDiedNew();
    /// The current wave may attack; its size becomes the number to kill.
    void MakeEneiesAllowAttack();
    void StopAllEnemies();
    void StartAllEnemies();
    /// Shows (true) or hides (false) every current enemy.
    void MakeAllEnemies(bool status);
    /// The first enemy of the current wave (the tutorial enemy), or null.
    SceneObject* GiveEnemy() const;
    /// Single-wave placement with the level's `EnemiesInThisLevel` count.
    void CheckDistanceAndSpawnEnemy(SceneObject* origin);
    /// Single-wave death count.
    void EnemyDied();
    /// One enemy per marker of `markers`, in order.
    void SpawnEnemyAt(const std::vector<ObjectHandle>& markers);

  private:
    /// The table row for the current level: the last row (logged) when the level is beyond it.
    size_t row(size_t table_size, const char* table) const;
    /// Steps 2 to 7 of placing a wave of `count` enemies around `origin`.
    void place(SceneObject& origin, int count);
    void set_allowed(bool allowed);
    SceneObject* copy_enemy(const glm::vec3& where, const glm::quat& facing);
};

} // namespace th
