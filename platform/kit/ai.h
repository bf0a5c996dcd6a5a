#pragma once
// An enemy soldier's mind. Each frame:
//   - Unnoticed, he stands. He notices the player (the object tagged "Player") when hunting
//     (`huntPlayer`), when the player comes within `listenRange`, or when he is hit; once noticed,
//     the player stays noticed.
//   - Noticed, he turns toward the player and walks at him, stopping `stopDistance` short; he
//     steps aside around anything solid in his way and keeps a little apart from other soldiers.
//   - Within `attackRange` he starts an attack: `isenemyfound` is set at the first one, whether or
//     not attacks are allowed. While attacking he keeps closing in when the player is beyond
//     `shootRange` or out of sight (out of sight, past his stop distance too, so a wall between
//     them is walked round), and stands and shoots otherwise.
//   - He shoots only while `IsAllowToAttack`, within `shootRange`, with the player alive and in
//     sight (a clear line from his gun to the player's chest, looked along every
//     `sightCheckInterval`); the first shot of an attack (and after attacks are allowed again)
//     waits `reactionTime`, then one every `fireInterval`, each shot spread up to `spreadDegrees`;
//     he fires only once he has turned to face the player.
//   - With `coverRadius` above 0, at the start of an attack he picks the nearest block of cover
//     within that many metres (a static box from knee to head height, not a wall) and first runs
//     to its far side from the player, then fights from there: over low cover he shoots, from
//     behind tall cover he comes out to find the player again.
//   - Dead (his `CharacterDamage` says so), he does nothing; in a frozen game (time scale 0) he
//     notices nothing and does not move.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/kit/kit_event.h"
#include "platform/physics/physics.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace th {

class CharacterDamage;
class FPSPlayer;

class AI : public Behaviour {
    TH_BEHAVIOUR(AI)
  public:
    static constexpr const char* player_tag = "Player";
    /// Height of the eyes above the soldier's feet, for his line of sight.
    static constexpr float eye_height = 1.6f;
    /// Height above the player's feet the soldier aims at (the chest).
    static constexpr float aim_height = 1.2f;

    /// The soldier shoots only while this is set (the wave system sets and clears it).
    bool IsAllowToAttack = false;
    /// Set when the soldier starts his first attack on the player.
    bool isenemyfound = false;
    /// Go for the player wherever he is.
    bool huntPlayer = false;
    /// Greatest distance (metres) at which the soldier shoots.
    float shootRange = 30.0f;
    /// Distance (metres) at which the soldier starts an attack.
    float attackRange = 20.0f;
    /// Distance (metres) within which the soldier hears the player. Only the first wave of a
    /// level is sent hunting, so this must reach as far as later waves are placed.
    float listenRange = 50.0f;

    /// Walking speed in metres per second.
    float walkSpeed = 2.5f;
    /// The soldier stops walking this close to the player.
    float stopDistance = 3.0f;
    /// Turning speed in degrees per second.
    float turnSpeed = 300.0f;
    /// Seconds between starting to aim and the first shot.
    float reactionTime = 0.7f;
    /// Seconds between shots.
    float fireInterval = 1.1f;
    /// Hit points a shot takes from the player.
    float damage = 6.0f;
    /// Greatest angle (degrees) a shot strays from the aim.
    float spreadDegrees = 3.0f;
    /// The soldier's gun: shots leave from its position.
    ObjectHandle gun;
    /// Shown for a moment at each shot (may be empty).
    ObjectHandle muzzleFlash;
    /// Seconds the muzzle flash shows.
    float muzzleFlashTime = 0.06f;
    /// Played at each shot on the audio source of the gun (or, without one there, the soldier's).
    ClipRef fireSound;
    /// Metres within which he looks for cover when an attack starts; 0: he takes none.
    float coverRadius = 0.0f;
    /// Seconds between two looks along the line of sight while attacking.
    float sightCheckInterval = 0.2f;

    /// Raised at every shot, with whether it hit the player.
    KitEvent<bool> onShot;
    /// Raised when a shot strikes anything (the player, a wall, the ground), with where and what.
    KitEvent<RaycastHit> onImpact;

    /// The soldier notices the player now (a hit, a noise).
    void alert() { noticed_ = true; }
    /// True once the player has been noticed.
    bool noticed() const { return noticed_; }
    /// True while the soldier is in an attack.
    bool attacking() const { return attacking_; }
    /// Shots fired so far.
    int shots_fired() const { return shots_fired_; }
    /// True while he is on his way to cover.
    bool taking_cover() const { return taking_cover_; }

  protected:
    void on_first_frame() override;
    void on_frame() override;
    void on_hidden() override;

  private:
    SceneObject* player();
    glm::vec3 muzzle() const;
    bool sees(const glm::vec3& from, SceneObject& target) const;
    void walk(const glm::vec3& to, float distance);
    void stand();
    void move(glm::vec3 velocity, float room);
    glm::vec3 keep_apart();
    void turn_toward(const glm::vec3& at);
    bool facing(const glm::vec3& at) const;
    /// The far side from `threat` of the nearest cover within `coverRadius`, if any.
    std::optional<glm::vec3> find_cover(const glm::vec3& threat) const;
    void shoot(SceneObject& target);

    Handle<CharacterDamage> damage_;
    ObjectHandle player_;
    Handle<FPSPlayer> player_health_;
    double next_lookup_ = 0.0;
    bool noticed_ = false;
    bool attacking_ = false;
    bool was_allowed_ = false;
    bool in_sight_ = false;
    double next_sight_check_ = 0.0;
    double first_shot_at_ = 0.0;
    double next_shot_at_ = 0.0;
    double flash_until_ = 0.0;
    int shots_fired_ = 0;
    bool taking_cover_ = false;
    glm::vec3 cover_at_{0.0f};
    double cover_until_ = 0.0;
    double next_path_check_ = 0.0;
    double detour_until_ = 0.0;
    /// His place in the order the soldiers came into play (1 for the first): the side he steps
    /// round things to, and which way two soldiers on one spot part.
    uint32_t number_ = 0;
    double next_crowd_check_ = 0.0;
    std::vector<Handle<AI>> crowd_;
};

} // namespace th
