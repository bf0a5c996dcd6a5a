/*
 * Keeps a function running each frame by a chain of posted events that share one Link. Removing it
 * just sets a flag, as the posted event stays queued.
 */
#include "platform/input/frame_start_hook.h"

#include "platform/core/engine.h"

namespace th {

FrameStartHook::~FrameStartHook() {
    remove();
}

void FrameStartHook::install(Engine& engine, std::function<void()> fn) {
    remove();
    auto link = std::make_shared<Link>();
    link->engine = &engine;
    link->fn = std::move(fn);
    link_ = link;
    post_next(std::move(link));
}

void FrameStartHook::remove() {
    if (auto link = link_.lock()) link->removed = true;
    link_.reset();
}

void FrameStartHook::post_next(std::shared_ptr<Link> link) {
    Engine* engine = link->engine;
    engine->post([link = std::move(link)]() mutable {
        // Returning without posting again ends the chain and lets the link expire.
        if (link->removed) return;
        post_next(link);
        link->fn();
    });
}

} // namespace th
