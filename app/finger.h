#pragma once
// A finger on the screen: taps a button at its centre through the touch input, as a player does,
// so that whatever covers the button takes the tap instead.
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"

#include <string>

namespace th {

class Finger {
public:
    explicit Finger(HeadlessBackend& backend) : backend_(backend) {}
    /// Taps the button on `object` (down in one frame, up in the next). Returns empty when the
    /// button was pressed, else why not.
    std::string tap(SceneObject& object);
    /// The same for the object at `path` in `engine`.
    std::string tap(Engine& engine, const std::string& path);

private:
    HeadlessBackend& backend_;
};

} // namespace th
