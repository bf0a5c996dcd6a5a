#pragma once
// A finger on the screen: taps, holds and drags controls through the touch input, as a player
// does, so that whatever covers a control takes the finger instead.
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace th {

class Finger {
  public:
    explicit Finger(HeadlessBackend& backend, int id = 0) : backend_(backend), id_(id) {}
    /// Taps the button on `object` (down in one frame, up in the next). Returns empty when the
    /// button was pressed, else why not.
    std::string tap(SceneObject& object);
    /// The same for the object at `path` in `engine`.
    std::string tap(Engine& engine, const std::string& path);
    /// Holds the finger on the centre of `object` for `frames` frames, then lifts it. Returns
    /// empty when the finger landed on the object (or something of its own below it), else why not.
    std::string hold(SceneObject& object, int64_t frames);
    /// Puts the finger on the centre of `object`, drags it by `by` pixels (x right, y up) over
    /// `frames` frames (at least 1), and lifts it. Returns empty when the finger landed on it.
    std::string drag(SceneObject& object, glm::vec2 by, int64_t frames);

    /// Why a finger at the centre of `object` would not land on it: hidden, no rectangle, or
    /// covered by another element; empty when it would.
    static std::string why_not_reachable(SceneObject& object);
    /// The centre of `object` on the screen (it must have a rectangle).
    static glm::vec2 centre(const SceneObject& object);

  private:
    HeadlessBackend& backend_;
    int id_;
};

} // namespace th
