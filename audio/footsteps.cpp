/*
 * Adds up the horizontal distance moved each frame and, when it reaches a stride, probes the
 * ground and plays the next clip for its surface. Showing the object restarts the measure, so the
 * first frame after it only records a position.
 */
#include "audio/footsteps.h"

#include "audio/battle_sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace th {

TH_OPERATIONS(Footsteps)

namespace {
// From a little above the feet to a little below them.
constexpr float probe_above = 0.5f;
constexpr float probe_below = 0.3f;
} // namespace

void Footsteps::on_shown() {
    placed_ = false;
    walked_ = 0.0f;
}

std::string Footsteps::ground() const {
    const glm::vec3 feet = transform().position();
    // Starts 0.5 above the feet so that ground level with them is still struck; the length of 0.8
    // ends 0.3 below them.
    const auto hit = Physics::raycast(feet + glm::vec3(0, probe_above, 0), glm::vec3(0, -1, 0),
                                      probe_above + probe_below, Physics::all_layers);
    if (!hit) return {};
    if (hit->collider && !hit->collider->surface.empty()) return hit->collider->surface;
    return BattleSounds::default_surface;
}

void Footsteps::on_frame() {
    const glm::vec3 now = transform().position();
    const glm::vec2 moved(now.x - last_.x, now.z - last_.z);
    const float d = glm::length(moved);
    const bool was_placed = placed_;
    // Stored before the return below, so a teleport is skipped once and the next frame measures
    // from the new place.
    last_ = now;
    placed_ = true;
    if (!was_placed || d > teleport || d <= 0.0f) return;
    walked_ += d;
    if (walked_ < stride) return;
    // Cleared before the ground is known, so a stride completed in the air is spent without a
    // step.
    walked_ = 0.0f;
    const std::string surface = ground();
    if (surface.empty()) return;
    auto list = clips.find(surface);
    if (list == clips.end() || list->second.empty())
        list = clips.find(BattleSounds::default_surface);
    if (list == clips.end() || list->second.empty()) return;
    size_t& next = next_[list->first];
    const ClipRef& clip = list->second[next++ % list->second.size()];
    if (AudioSource* source = object().get<AudioSource>(); source && source->active_and_enabled()) {
        source->play_one_shot(clip, volumeScale);
        ++taken_;
    }
}

} // namespace th
