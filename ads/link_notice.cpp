#include "ads/link_notice.h"

#include "platform/app/link_opener.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(link_notice)

void link_notice::on_created() {
    // Links opened before this scene are not this scene's news.
    seen_ = LinkOpener::last().number;
    if (SceneObject* s = strip.get()) s->set_active(false);
}

void link_notice::on_frame() {
    SceneObject* s = strip.get();
    if (!s) return;
    const LinkOpener::Last& last = LinkOpener::last();
    if (last.number != seen_) {
        seen_ = last.number;
        if (TextLabel* a = address.get()) a->text = last.address;
        if (SceneObject* o = opening.get()) o->set_active(last.opened);
        if (SceneObject* o = refused.get()) o->set_active(!last.opened);
        // Shown again, the words read the chosen language's translation.
        s->set_active(false);
        s->set_active(true);
        shown_at_ = Time::real_time();
        return;
    }
    if (s->active_self() && Time::real_time() - shown_at_ >= notice_seconds) s->set_active(false);
}

} // namespace th
