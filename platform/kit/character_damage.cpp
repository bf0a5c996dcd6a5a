/*
 * Takes hit points off a soldier and, once they run out, plays his death through to the removal of
 * the object. The hit that empties them makes ApplyDamage call die(), which stores the time and
 * rotation of that moment, and on_frame works the fall out from those two. dead_ divides the
 * stages: it closes ApplyDamage and opens on_frame.
 */
#include "platform/kit/character_damage.h"

#include "platform/core/engine.h"
#include "platform/kit/ai.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/kit_lookup.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(CharacterDamage, {"ApplyDamage", &CharacterDamage::ApplyDamage})

void CharacterDamage::on_shown() {
    find_wave_system();
}

void CharacterDamage::find_wave_system() {
    SceneObject* holder = object().engine().find_with_tag(wave_system_tag);
    WaveSystemScript = holder ? behaviour_offering(*holder, died_operation) : nullptr;
}

void CharacterDamage::ApplyDamage(float damage) {
    // NaN fails this test too, so a broken damage figure never kills or heals.
    if (dead_ || !(damage > 0.0f)) return;
    hitPoints -= damage;
    last_hit_ = object().engine().time();
    onHit.raise(damage);
    if (AI* ai = object().get<AI>()) ai->alert();
    if (hitPoints <= 0.0f) die();
}

bool CharacterDamage::is_flashing() const {
    return object().engine().time() - last_hit_ < static_cast<double>(hitFlashTime);
}

void CharacterDamage::die() {
    // Set before the event and the operations below run, so a hit dealt from inside one of them
    // returns early in ApplyDamage.
    dead_ = true;
    hitPoints = 0.0f;
    died_at_ = object().engine().time();
    upright_ = transform().rotation();
    if (RigidBody* body = object().get<RigidBody>()) {
        body->velocity = glm::vec3(0.0f);
        body->is_kinematic = true;
    }
    leave_aim_layers(object());

    if (Behaviour* cry = behaviour_offering_in_tree(object(), death_sound_operation))
        cry->call(death_sound_operation);
    onDie.raise();
    if (!WaveSystemScript) find_wave_system();
    if (Behaviour* waves = WaveSystemScript.get()) waves->call(died_operation);
}

void CharacterDamage::leave_aim_layers(SceneObject& o) {
    o.set_layer(KitLayers::dead);
    for (const auto& child : o.children())
        leave_aim_layers(*child);
}

void CharacterDamage::on_frame() {
    if (!dead_ || removal_asked_) return;
    Engine& e = object().engine();
    const float since = static_cast<float>(e.time() - died_at_);
    // Falls backwards about its own right axis, quickly at first, as a body does.
    const float t = fallTime > 0.0f ? std::clamp(since / fallTime, 0.0f, 1.0f) : 1.0f;
    // Eases out: with fallTime 0.5, at 0.25 s t is 0.5 and eased 0.75, so the body is already 67.5
    // of its 90 degrees over.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const glm::quat tilt = glm::angleAxis(glm::radians(-90.0f * eased), glm::vec3(1, 0, 0));
    // Built from the stored rotation, not the current one, so the tilt does not add up from frame
    // to frame.
    transform().set_rotation(upright_ * tilt);
    if (since >= removeDelay) {
        removal_asked_ = true;
        e.destroy(object());
    }
}

} // namespace th
