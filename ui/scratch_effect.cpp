/*
 * Runs two stages in order, each with its own counter that on_frame advances by frame time over
 * duration. The first frame sets the starting state: it draws the final size and empties the
 * child's fill.
 */
#include "ui/scratch_effect.h"

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "ui/blend.h"

namespace th {

TH_OPERATIONS(scratch_effect)

void scratch_effect::on_first_frame() {
    const float x = Random::range(2.5f, 3.0f);
    const float y = Random::range(1.0f, 1.3f);
    final_scale = glm::vec3(x, y, 1.0f);
    object().transform().set_local_scale(initial_scale);
    if (Image* child = child_image.get()) child->set_fill_amount(0.0f);
}

void scratch_effect::on_frame() {
    Transform& t = object().transform();
    // Width alone tells that the growth is over, since all axes share one progress value.
    if (t.local_scale().x >= final_scale.x) return;
    Image* child = child_image.get();
    const float fill = child ? child->fill_amount() : 1.0f;
    if (child && fill <= 0.99f) {
        scrath_lerper += Time::delta() / time_of_scrath;
        child->set_fill_amount(anim::clamp01(scrath_lerper));
    }
    // The fill is read again so that growth starts in the very frame the reveal passes 0.99;
    // without a child it starts at once.
    if (!child || child->fill_amount() > 0.99f) {
        scaling_lerper += Time::delta() / time_of_scaling;
        t.set_local_scale(initial_scale +
                          (final_scale - initial_scale) * anim::clamp01(scaling_lerper));
    }
}

} // namespace th
