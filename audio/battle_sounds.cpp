/*
 * Plays clips at world points through a fixed pool of voices. impact() works out the surface
 * struck, takes the next clip of its list and hands it to play_at(), which picks a voice, moves it
 * and plays. Other behaviours find the object by the tag set at creation.
 */
#include "audio/battle_sounds.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/physics/collider.h"

#include <limits>

namespace th {

TH_OPERATIONS(BattleSounds)

void BattleSounds::on_created() {
    object().set_tag(tag);
}

void BattleSounds::play_at(const ClipRef& clip, const glm::vec3& point, float volume_scale) {
    if (!clip) return;
    // Minus infinity ranks a voice that has not been used yet as the oldest.
    started_.resize(Voices.size(), -std::numeric_limits<double>::infinity());
    AudioSource* chosen = nullptr;
    size_t index = 0;
    for (size_t i = 0; i < Voices.size(); ++i) {
        AudioSource* v = Voices[i].get();
        if (!v || !v->active_and_enabled()) continue;
        if (!v->is_playing()) {
            chosen = v;
            index = i;
            break;
        }
        // Compares busy voices: with starts 5, 3 and 8 the second is taken.
        if (!chosen || started_[i] < started_[index]) {
            chosen = v;
            index = i;
        }
    }
    if (!chosen) return;
    started_[index] = Time::real_time();
    // Stopped before the move, or the old sound's tail would jump to the new point.
    chosen->stop();
    chosen->object().transform().set_position(point);
    chosen->play_one_shot(clip, volume_scale);
}

std::string BattleSounds::surface_of(const RaycastHit& hit) {
    if (hit.object &&
        (hit.object->get_in_parents<CharacterDamage>() || hit.object->get_in_parents<FPSPlayer>()))
        return flesh;
    if (hit.collider && !hit.collider->surface.empty()) return hit.collider->surface;
    return default_surface;
}

void BattleSounds::impact(const RaycastHit& hit) {
    const std::string surface = surface_of(hit);
    auto list = impacts.find(surface);
    if (list == impacts.end() || list->second.empty()) list = impacts.find(default_surface);
    if (list == impacts.end() || list->second.empty()) return;
    // In turn, so the same strike is never heard twice running.
    size_t& next = next_impact_[list->first];
    // The turn belongs to the list really used, so surfaces falling back to the default share one.
    // With 3 clips, turns 0, 1, 2, 3 give clips 0, 1, 2, 0.
    const ClipRef& clip = list->second[next % list->second.size()];
    ++next;
    play_at(clip, hit.point);
}

} // namespace th
