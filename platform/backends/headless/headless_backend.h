#pragma once
// The headless backend: no window, a fixed real frame time, so runs are reproducible.
#include "platform/core/engine.h"

#include <cstdint>
#include <functional>

namespace th {

class HeadlessBackend {
  public:
    explicit HeadlessBackend(Engine& engine, float frame_time = 1.0f / 60.0f)
        : engine_(engine), frame_time_(frame_time) {}

    float frame_time() const { return frame_time_; }
    /// Runs one frame.
    void frame() { engine_.step(frame_time_); }
    /// Runs `count` frames.
    void frames(int64_t count) {
        for (int64_t i = 0; i < count; ++i)
            frame();
    }
    /// Runs frames until `done` holds or `limit` frames have passed; true when it held.
    bool frames_until(const std::function<bool()>& done, int64_t limit) {
        for (int64_t i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

  private:
    Engine& engine_;
    float frame_time_;
};

} // namespace th
