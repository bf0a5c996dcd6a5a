#include "menus/loading_text.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_load.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(loading_text, {"start_loading", &loading_text::start_loading},
              {"start_loading_loaded", &loading_text::start_loading_loaded})

void loading_text::on_shown() {
    ads_obj = object().engine().find_with_tag("ads_obj");
    loaded = false;
}

void loading_text::start_loading(const std::string& scene_name) {
    start_routine(load_routine(scene_name));
}

void loading_text::start_loading_loaded() {
    start_routine(load_routine(object().engine().active_scene()));
}

void loading_text::show(int percent) {
    if (TextLabel* label = percentage_loaded.get()) label->text = std::to_string(percent);
}

Routine loading_text::load_routine(std::string scene_name) {
    loaded = false;
    // The bar creeps through its first share during the wait, so a player watching the screen
    // sees the load under way from the start rather than an empty bar for most of it.
    if (Image* bar = loading_bar.get()) bar->set_fill_amount(0.0f);
    const double started = Time::time();
    for (float waited = 0.0f; waited < start_delay;) {
        co_await wait_frames(1);
        waited = static_cast<float>(Time::time() - started);
        if (Image* bar = loading_bar.get())
            bar->set_fill_amount(wait_share * std::min(1.0f, waited / start_delay));
    }
    co_await wait_frames(1);
    load_ = object().engine().load_scene_async(scene_name);
    if (!load_) co_return; // an unknown scene: the engine has said so; stay here
    load_->set_allow_switch(false);
    while (!load_->done() && !loaded) {
        const float progress = load_->progress();
        // The bar never runs back below what the wait already showed.
        if (Image* bar = loading_bar.get())
            bar->set_fill_amount(std::max(progress, bar->fill_amount()));
        show(static_cast<int>(std::floor(std::clamp(progress / 0.9f, 0.0f, 1.0f) * 100.0f)));
        // The loader holds a ready scene at exactly 0.9 until the switch is allowed.
        if (progress == 0.9f) {
            if (counter >= hold_frames) {
                // The full bar and "100" are drawn for a frame before the new scene comes in.
                loaded = true;
                if (Image* bar = loading_bar.get()) bar->set_fill_amount(1.0f);
                show(100);
                co_await wait_frames(1);
                load_->set_allow_switch(true);
                co_return;
            } else {
                if (Image* bar = loading_bar.get()) bar->set_fill_amount(0.98f);
                ++counter;
                show(99);
            }
        }
        co_await wait_frames(1);
    }
}

} // namespace th
