#include "menus/fake_loading.h"

#include "menus/preloadingscene.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <cmath>
#include <string>

namespace th {

TH_OPERATIONS(fake_loading)

// The bar is meant to be shown once: a second showing takes the time already elapsed as its
// duration.
void fake_loading::on_shown() {
    if (Image* bar = buttonToLoad.get()) bar->set_fill_amount(0.0f);
    canRun = true;
    originalTime = timeToLoad;
    timeToLoad = 0.0f;
}

void fake_loading::on_frame() {
    if (!canRun) return;
    timeToLoad += Time::delta();
    float fill = originalTime > 0.0f ? timeToLoad / originalTime : 1.0f;
    if (Image* bar = buttonToLoad.get()) {
        bar->set_fill_amount(fill);
        fill = bar->fill_amount();
    } else {
        fill = std::fmin(std::fmax(fill, 0.0f), 1.0f);
    }
    if (TextLabel* label = PercentageText.get())
        label->text = std::to_string(static_cast<int>(fill * 100.0f)) + "%";
    if (timeToLoad > originalTime) {
        canRun = false;
        if (preloadingscene* p = preloadingscene_script.get()) p->now_start();
    }
}

} // namespace th
