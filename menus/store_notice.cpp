/*
 * Hands the opening words over through one shared string, to be set before a notice's first frame,
 * which reads them once.
 */
#include "menus/store_notice.h"

#include "platform/core/scene_object.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(StoreNotice, {"dismiss", &StoreNotice::dismiss})

namespace {
std::string& words() {
    // Built on the first call, so it is ready whatever the order of static initialisation.
    static std::string w;
    return w;
}
} // namespace

void StoreNotice::set_opening_words(std::string w) {
    words() = std::move(w);
}
const std::string& StoreNotice::opening_words() {
    return words();
}

void StoreNotice::on_first_frame() {
    const std::string& notice = words();
    if (notice.empty()) {
        object().set_active(false);
        return;
    }
    if (TextLabel* label = message.get()) label->text = notice;
}

void StoreNotice::dismiss() {
    object().set_active(false);
}

} // namespace th
