/*
 * Copies the pack's price into its label once, on the first frame.
 */
#include "economy/purchase_meta.h"

#include "platform/ui/text_label.h"

#include <string>

namespace th {

TH_OPERATIONS(purchase_meta)

void purchase_meta::on_first_frame() {
    if (TextLabel* label = text_label.get()) label->text = std::to_string(price);
}

} // namespace th
