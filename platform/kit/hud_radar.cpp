#include "platform/kit/hud_radar.h"

#include "platform/core/engine.h"
#include "platform/kit/character_damage.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(HudRadar)

float HudRadar::rim() const {
    const UiRect* rect = object().get<UiRect>();
    const glm::vec2 size = rect ? rect->rect_size() : glm::vec2(2.0f * range);
    return 0.5f * std::min(size.x, size.y);
}

bool HudRadar::place(const glm::vec3& world, glm::vec2& out) const {
    return place(world, rim(), out);
}

bool HudRadar::place(const glm::vec3& world, float rim, glm::vec2& out) const {
    const SceneObject* c = centre.get();
    if (!c || range <= 0.0f) return false;
    // Seen from above in the centre's own frame: its right is right, its forward is up.
    const glm::vec3 local =
        glm::inverse(c->transform().rotation()) * (world - c->transform().position());
    const glm::vec2 flat(local.x, local.z);
    if (glm::length(flat) > range) return false;
    out = flat / range * rim;
    return true;
}

SceneObject& HudRadar::blip(size_t index) {
    if (index < blips_.size() && blips_[index]) return *blips_[index];
    blips_.resize(std::min(index, blips_.size())); // a blip destroyed from outside is made again
    while (blips_.size() <= index) {
        SceneObject& b =
            object().engine().create_object("Blip" + std::to_string(blips_.size() + 1), &object());
        UiRect& r = b.add<UiRect>();
        r.size_offset = {blip_size, blip_size};
        Image& i = b.add<Image>();
        i.colour = blip_colour;
        i.pointer_target = false;
        blips_.emplace_back(&b);
    }
    return *blips_[index];
}

void HudRadar::on_frame() {
    size_t used = 0;
    // A copy (into a list kept from frame to frame): the list of tagged objects may change while
    // blips are made.
    const std::vector<SceneObject*>& tagged = object().engine().find_all_with_tag(target_tag);
    std::vector<SceneObject*>& targets = targets_;
    targets.assign(tagged.begin(), tagged.end());
    // The display's size is the same for every target of this frame: worked out once.
    const float display_rim = targets.empty() ? 0.0f : rim();
    for (SceneObject* t : targets) {
        if (const CharacterDamage* d = t->get<CharacterDamage>(); d && d->dead()) continue;
        glm::vec2 at;
        if (!place(t->transform().position(), display_rim, at)) continue;
        SceneObject& b = blip(used++);
        b.get<UiRect>()->anchored_position = at;
        if (!b.active_self()) b.set_active(true);
    }
    targets.clear();
    for (size_t i = used; i < blips_.size(); ++i)
        if (blips_[i] && blips_[i]->active_self()) blips_[i]->set_active(false);
    shown_ = static_cast<int>(used);
}

void HudRadar::on_hidden() {
    for (const ObjectHandle& b : blips_)
        if (b) b->set_active(false);
    shown_ = 0;
}

} // namespace th
