/*
 * Runs one weapon: its firing, magazine, reload, muzzle flash and upgrades. Fire checks ready,
 * spends a bullet, casts a ray, passes damage to whatever CharacterDamage it finds and kicks the
 * view. Timing is kept as deadlines in engine time, which on_frame, and Fire for a due reload,
 * compare with the clock. Hiding the weapon cancels a running reload and the flash.
 */
#include "platform/kit/weapon_behavior.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/damage_zone.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/kit_lookup.h"
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(WeaponBehavior, {"Fire", &WeaponBehavior::Fire}, {"Reload", &WeaponBehavior::Reload})

double WeaponBehavior::now() const {
    return object().engine().time();
}

bool WeaponBehavior::ready() const {
    if (!haveWeapon || !active_and_enabled() || bulletsLeft <= 0) return false;
    // Nothing is shot in a frozen world (before the start, while paused), whoever pulls the
    // trigger.
    if (object().engine().time_scale() <= 0.0f) return false;
    const double t = now();
    // A reload blocks firing even when bullets are left in the magazine.
    if (reloading_ && t < reload_done_at_) return false;
    return t >= next_shot_at_ && t >= drawn_at_ + static_cast<double>(readyTime);
}

bool WeaponBehavior::Fire() {
    // A reload that is due ends here too, so a shot in the frame it ends is not lost.
    if (reloading_ && now() >= reload_done_at_) on_frame();
    if (!ready()) {
        // Only an empty magazine clicks and reloads; a shot refused for another reason, such as
        // the fire rate, just returns false.
        if (bulletsLeft <= 0) {
            empty_click();
            Reload();
        }
        return false;
    }
    --bulletsLeft;
    ++shots_;
    // Hiding the weapon does not reset this, so switching away and back does not shorten the wait
    // between shots.
    next_shot_at_ = now() + fireRate;
    if (SceneObject* flash = muzzleFlash.get()) {
        flash->set_active(true);
        flash_until_ = now() + muzzleFlashTime;
    }
    play_on(&object(), fireSound);
    shoot_ray();
    kick_view();
    onFired.raise(bulletsLeft);
    // Comes after onFired, so listeners hear of the last bullet before they hear that a reload has
    // started.
    if (bulletsLeft <= 0) Reload();
    return true;
}

void WeaponBehavior::empty_click() {
    if (!haveWeapon || !active_and_enabled() || object().engine().time_scale() <= 0.0f) return;
    const double t = now();
    if (t < next_empty_click_at_) return;
    // The longer of the two intervals applies, so a fast weapon with its trigger held does not
    // click at its full fire rate.
    next_empty_click_at_ =
        t + std::max(static_cast<double>(fireRate), static_cast<double>(emptyClickInterval));
    play_on(&object(), emptySound);
}

void WeaponBehavior::shoot_ray() {
    SceneObject* from = aimFrom ? aimFrom.get() : &object();
    const Transform& t = from->transform();
    // Yaw and pitch are drawn separately, so the spread is a square, not a cone: with 0.5 degrees
    // a shot can stray about 0.7 along the diagonal.
    const float yaw = glm::radians(Random::range(-spreadDegrees, spreadDegrees));
    const float pitch = glm::radians(Random::range(-spreadDegrees, spreadDegrees));
    const glm::vec3 dir =
        glm::angleAxis(pitch, t.right()) * (glm::angleAxis(yaw, t.up()) * t.forward());
    const auto hit = Physics::raycast(t.position(), dir, range, hitMask);
    // Recorded before the early return, so a miss counts as the last shot too, with its end at
    // full range and a zero normal.
    last_shot_ = ShotTrace{t.position(), hit ? hit->point : t.position() + dir * range,
                           hit ? hit->normal : glm::vec3(0.0f), hit.has_value(),
                           ObjectHandle(hit ? hit->object : nullptr)};
    if (!hit) return;
    onImpact.raise(*hit);
    // The collider hit may sit on a child, such as a soldier's head, while the hit points are kept
    // further up.
    CharacterDamage* body = hit->object->get_in_parents<CharacterDamage>();
    if (!body || body->dead()) return;
    ++hits_;
    play_on(&object(), hitSound);
    const float multiplier = DamageZone::multiplier_for(*hit->object);
    // The body is looked at again through a handle because it may be gone once the damage is
    // applied; the event then carries false.
    Handle<CharacterDamage> target(body);
    body->ApplyDamage(damage * multiplier);
    onHit.raise(multiplier, target && target->dead());
}

void WeaponBehavior::kick_view() {
    FPSRigidBodyWalker* walker = kicks.get();
    if (!walker || recoilDegrees <= 0.0f) return;
    // The sideways kick is random, up to a quarter of the upward one: 1.2 degrees up allows 0.3 to
    // either side.
    const float side = recoilDegrees / 4.0f;
    walker->kick({Random::range(-side, side), recoilDegrees});
}

void WeaponBehavior::Reload() {
    if (reloading_ || bulletsLeft >= bulletsPerClip || !active_and_enabled()) return;
    reloading_ = true;
    reload_done_at_ = now() + reloadTime;
    play_on(&object(), reloadSound);
    onReload.raise(true);
}

void WeaponBehavior::apply_upgrades(int damage_level, int clip_level, int zoom_level) {
    // The first call stores the unimproved values and later calls start from them, so levels do
    // not pile up. Set damage, bulletsPerClip and zoomFieldOfView before that first call.
    if (!base_kept_) {
        base_kept_ = true;
        base_damage_ = damage;
        base_clip_ = bulletsPerClip;
        base_zoom_fov_ = zoomFieldOfView;
    }
    damage_level = std::max(0, damage_level);
    clip_level = std::max(0, clip_level);
    zoom_level = std::max(0, zoom_level);
    damage = base_damage_ * (1.0f + 0.2f * static_cast<float>(damage_level));
    // Each level adds a fifth of the base clip, rounded up by the integer division: 12 gives (12 +
    // 4) / 5 = 3, so level 2 holds 12 + 3 * 2 = 18.
    bulletsPerClip = base_clip_ + (base_clip_ + 4) / 5 * clip_level;
    bulletsLeft = bulletsPerClip;
    // Dividing narrows the view, which means a stronger zoom: 40 degrees at level 1 becomes 40 /
    // 1.25 = 32.
    zoomFieldOfView = base_zoom_fov_ / (1.0f + 0.25f * static_cast<float>(zoom_level));
}

void WeaponBehavior::on_shown() {
    // ready counts readyTime from here, so each time the weapon is drawn it waits again before it
    // can fire.
    drawn_at_ = now();
}

void WeaponBehavior::on_frame() {
    const double t = now();
    if (reloading_ && t >= reload_done_at_) {
        reloading_ = false;
        bulletsLeft = bulletsPerClip;
        onReload.raise(false);
    }
    // Zero means no flash is waiting to be switched off.
    if (flash_until_ > 0.0 && t >= flash_until_) {
        flash_until_ = 0.0;
        if (SceneObject* flash = muzzleFlash.get()) flash->set_active(false);
    }
}

void WeaponBehavior::on_hidden() {
    // The reload is dropped without filling the magazine, yet listeners still get false. That
    // value therefore means the reload is over, not that the weapon is loaded.
    if (reloading_) {
        reloading_ = false;
        onReload.raise(false);
    }
    flash_until_ = 0.0;
    if (SceneObject* flash = muzzleFlash.get()) flash->set_active(false);
}

} // namespace th
