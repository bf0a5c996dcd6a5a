#pragma once
// Runs a function at the start of every frame, in the engine's platform-event step (before any
// first frame or every-frame step), for engine-level systems such as input and pointer events.
// It rides on the engine's posted events: each run posts the next one first, so the hooks keep
// the order in which they were installed, ahead of whatever else a frame posts.
#include <functional>
#include <memory>

namespace th {

class Engine;

class FrameStartHook {
  public:
    FrameStartHook() = default;
    ~FrameStartHook();
    FrameStartHook(const FrameStartHook&) = delete;
    FrameStartHook& operator=(const FrameStartHook&) = delete;

    /// Runs `fn` at the start of every frame of `engine` from the next one on (replaces any
    /// earlier installation).
    void install(Engine& engine, std::function<void()> fn);
    /// True while installed on an engine that still lives.
    bool installed() const { return !link_.expired(); }
    /// Stops the runs.
    void remove();

  private:
    struct Link {
        Engine* engine = nullptr;
        std::function<void()> fn;
        bool removed = false;
    };
    static void post_next(std::shared_ptr<Link> link);
    // The engine's queue owns the link; when that engine is gone the link expires with it.
    std::weak_ptr<Link> link_;
};

} // namespace th
