#include "level/armour_readout.h"

#include "platform/kit/fps_player.h"
#include "platform/ui/text_label.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace th {

TH_OPERATIONS(ArmourReadout)

void ArmourReadout::on_frame() {
    const FPSPlayer* p = player.get();
    TextLabel* t = value.get();
    if (!t) return;
    // Held below what an int holds: an armour saved before its cap may be far beyond it.
    t->text =
        p ? std::to_string(static_cast<long long>(std::ceil(std::clamp(p->armour, 0.0f, 1e9f))))
          : std::string();
}

} // namespace th
