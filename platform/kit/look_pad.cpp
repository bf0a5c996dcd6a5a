#include "platform/kit/look_pad.h"

#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"

namespace th {

TH_OPERATIONS(LookPad)

void LookPad::on_pointer_dragged(const PointerEvent& e) {
    // The mouse's pointer id is -1, the same number as "no touch held": compare only a real hold.
    if (const FPSPlayer* p = player.get();
        p && p->held_touch() != FPSPlayer::no_touch && p->held_touch() == e.pointer_id)
        return;
    if (FPSRigidBodyWalker* w = walker.get()) w->look(e.delta);
}

} // namespace th
