#pragma once
// Game time: a process-wide time scale (0 freezes the game), scaled and real frame times, the
// real frame time capped so that a long stall does not become one huge step.
#include <cstdint>

namespace th {

class Time {
  public:
    /// Longest real frame time a single frame accounts for.
    static constexpr float max_frame_time = 1.0f / 3.0f;

    static float scale();
    static void set_scale(float scale);
    /// Scaled seconds of this frame.
    static float delta();
    /// Real seconds of this frame (capped).
    static float unscaled_delta();
    /// Scaled seconds since start.
    static double time();
    /// Real seconds since start (not capped).
    static double real_time();
    /// Frames begun since start.
    static int64_t frame();
};

} // namespace th
