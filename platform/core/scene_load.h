#pragma once
// A scene loading in the background: progress climbs to exactly 0.9 and holds there while the
// switch is held back; once allowed, the switch happens at the end of a frame.
#include <string>

namespace th {

class SceneLoad {
  public:
    explicit SceneLoad(std::string scene) : scene_(std::move(scene)) {}
    const std::string& scene() const { return scene_; }
    /// 0 to 0.9 while loading or held, 1 once switched.
    float progress() const { return progress_; }
    bool done() const { return done_; }
    bool allow_switch() const { return allow_switch_; }
    void set_allow_switch(bool allow) { allow_switch_ = allow; }

  private:
    friend class Engine;
    std::string scene_;
    float progress_ = 0.0f;
    bool allow_switch_ = true;
    bool done_ = false;
};

} // namespace th
