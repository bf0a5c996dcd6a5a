#pragma once
// Keeps trying to save what the disk refused: while the installed store has changes that are not
// on the disk (a full disk, I/O errors), they are written again every few seconds of real time,
// so they reach the disk as soon as it takes writes again, even when the game writes nothing new.
#include "platform/input/frame_start_hook.h"

namespace th {

class Engine;

class SavingRetry {
  public:
    /// Seconds of real time between two tries.
    static constexpr double retry_seconds = 2.0;

    /// Starts watching the store `Prefs` uses, at the start of every frame of `engine`.
    explicit SavingRetry(Engine& engine);
    SavingRetry(const SavingRetry&) = delete;
    SavingRetry& operator=(const SavingRetry&) = delete;

  private:
    void on_frame();

    Engine& engine_;
    FrameStartHook hook_;
    double next_try_ = -1.0;
};

} // namespace th
