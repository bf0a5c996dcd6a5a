/*
 * Sets the object's image either at random on each appearance or by index through change_tex.
 */
#include "ui/sprite_random_change.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace th {

TH_OPERATIONS(SpriteRandomChange, {"change_tex", &SpriteRandomChange::change_tex})

void SpriteRandomChange::on_shown() {
    // An empty list has no element to draw, so the current picture stays.
    if (_Sprite.empty()) return;
    if (Image* image = object().get<Image>())
        image->sprite =
            _Sprite[static_cast<size_t>(Random::range(0, static_cast<int>(_Sprite.size())))];
}

void SpriteRandomChange::change_tex(int no) {
    // Valid numbers run from 0 to size minus 1: with 3 pictures, 3 is refused.
    if (no < 0 || static_cast<size_t>(no) >= _Sprite.size()) {
        log_warning("{}: no picture {} among {}", object().name(), no, _Sprite.size());
        return;
    }
    if (Image* image = object().get<Image>()) image->sprite = _Sprite[static_cast<size_t>(no)];
}

} // namespace th
