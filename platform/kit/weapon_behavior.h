#pragma once
// One of the player's weapons, on its own object below the weapons object.
//
// A shot leaves when the weapon is ready: owned (`haveWeapon`), enabled and shown, not being
// drawn, not reloading, `fireRate` seconds after the last shot, with a bullet in the magazine,
// and the game not frozen.
// The shot takes one bullet, shows `muzzleFlash` for a moment and casts a ray from `aimFrom`
// (the player's camera) along its forward, strayed up to `spreadDegrees`, `range` metres far;
// what it hits takes `damage` (times the multiplier of the body part hit); a shot that lands on a
// living enemy plays `hitSound`. Each shot kicks the view (`kicks`, the player's walker)
// `recoilDegrees` up and up to a quarter of that to either side; the kick stays until the player
// pulls the view back. The last bullet
// starts a reload of `reloadTime` seconds, after which the magazine is full again; a reload is
// lost when the weapon is put away. All times are game time: a frozen game does not reload.
//
// Shop upgrades, `apply_upgrades(damage_level, clip_level, zoom_level)`, each level 0 or more,
// always counted from the weapon's own figures as they were before the first upgrade:
//   damage            = base damage × (1 + 0.2 × damage level)         (level 5 doubles it)
//   bulletsPerClip    = base magazine + ceil(base magazine ÷ 5) × clip level
//   zoomFieldOfView   = base zoomed view ÷ (1 + 0.25 × zoom level)     (level 4 halves it)
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/kit/kit_event.h"
#include "platform/kit/kit_layers.h"
#include "platform/physics/physics.h"

#include <glm/glm.hpp>

namespace th {

class FPSRigidBodyWalker;

/// Where the last shot went, for whoever draws its impact: from its start along its ray to
/// what it struck (`hit`), with that surface's normal and object, or to its full range.
struct ShotTrace {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 normal{0.0f};
    bool hit = false;
    ObjectHandle object;
};

class WeaponBehavior : public Behaviour {
    TH_BEHAVIOUR(WeaponBehavior)
  public:
    /// The player owns this weapon; switching offers owned weapons only.
    bool haveWeapon = false;
    /// Shown for `muzzleFlashTime` at each shot (may be empty).
    ObjectHandle muzzleFlash;
    float muzzleFlashTime = 0.05f;
    /// Seconds between two shots.
    float fireRate = 0.15f;
    /// Magazine size, and the bullets left in it.
    int bulletsPerClip = 24;
    int bulletsLeft = 24;
    /// Seconds a reload takes.
    float reloadTime = 1.5f;
    /// Seconds from being drawn until the first shot.
    float readyTime = 0.3f;
    /// Hit points a shot takes.
    float damage = 34.0f;
    /// Metres a shot flies.
    float range = 200.0f;
    /// Greatest angle (degrees) a shot strays from the crosshair.
    float spreadDegrees = 0.5f;
    /// Degrees the view kicks up at each shot (0: none).
    float recoilDegrees = 0.0f;
    /// The view a shot kicks (the player's walker); none when empty.
    Handle<FPSRigidBodyWalker> kicks;
    /// Vertical field of view (degrees) when fully zoomed in.
    float zoomFieldOfView = 30.0f;
    /// Where shots leave from, along its forward (the player's camera); this object when empty.
    ObjectHandle aimFrom;
    /// Played on the weapon's audio source at each shot and at the start of a reload.
    ClipRef fireSound;
    ClipRef reloadSound;
    /// Played when the trigger is pulled on an empty magazine, at most once per `fireRate`
    /// (and never faster than `emptyClickInterval`).
    ClipRef emptySound;
    float emptyClickInterval = 0.3f;
    /// Played on the weapon's audio source when a shot lands on a living enemy.
    ClipRef hitSound;
    /// Layers a shot can hit.
    LayerMask hitMask = KitLayers::player_shots;

    /// Raised after every shot, with the bullets left.
    KitEvent<int> onFired;
    /// Raised when a reload begins (true) and when it ends (false).
    KitEvent<bool> onReload;
    /// Raised when a shot hits a body that takes damage: the body part's damage multiplier, and
    /// whether the shot killed it.
    KitEvent<float, bool> onHit;
    /// Raised when a shot strikes anything, body or wall, with where and what it struck (before
    /// the damage it does).
    KitEvent<RaycastHit> onImpact;

    /// Fires one shot if the weapon is ready; true when a shot left.
    bool Fire();
    /// Starts a reload unless one is running or the magazine is full.
    void Reload();
    /// True when `Fire` would shoot now.
    bool ready() const;
    bool reloading() const { return reloading_; }
    /// Shots fired so far.
    int shots_fired() const { return shots_; }
    /// The path of the last shot fired.
    const ShotTrace& last_shot() const { return last_shot_; }
    /// Shots that landed on a living enemy so far.
    int hits_landed() const { return hits_; }
    /// Sets damage, magazine and zoom from the shop's levels (see the file's head).
    void apply_upgrades(int damage_level, int clip_level, int zoom_level);
    /// The magazine and the full zoom's field of view the weapon has before the shop's upgrades.
    int base_magazine() const { return base_kept_ ? base_clip_ : bulletsPerClip; }
    float base_zoom_field_of_view() const { return base_kept_ ? base_zoom_fov_ : zoomFieldOfView; }

  protected:
    void on_shown() override;
    void on_frame() override;
    void on_hidden() override;

  private:
    double now() const;
    void shoot_ray();
    /// The shot's kick of the view.
    void kick_view();
    void empty_click();

    ShotTrace last_shot_;
    bool reloading_ = false;
    double reload_done_at_ = 0.0;
    double next_shot_at_ = 0.0;
    double drawn_at_ = -1.0e9;
    double flash_until_ = 0.0;
    double next_empty_click_at_ = 0.0;
    int shots_ = 0;
    int hits_ = 0;
    bool base_kept_ = false;
    float base_damage_ = 0.0f;
    int base_clip_ = 0;
    float base_zoom_fov_ = 0.0f;
};

} // namespace th
