#pragma once
// The loading screen every scene change after start-up goes through: shown by its caller, then
// sent "start_loading" with a scene name (or "start_loading_loaded" to reload the active scene).
// After 1.8 s of game time it loads the scene in the background with the switch held back, shows
// the progress, holds "99" for 15 frames once the scene is ready, then shows "100" with the bar
// full for one drawn frame and lets the new scene in.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <memory>
#include <string>

namespace th {

class Image;
class SceneLoad;
class TextLabel;

class loading_text : public Behaviour {
    TH_BEHAVIOUR(loading_text)
  public:
    /// Frames "99" is held once the scene is ready.
    static constexpr int hold_frames = 15;
    /// Game seconds before the background load starts.
    static constexpr float start_delay = 1.8f;
    /// Share of the bar filled, evenly, over the wait before the load starts.
    static constexpr float wait_share = 0.3f;

    // Set in the scene.
    /// Shows the percentage as a plain number.
    Handle<TextLabel> percentage_loaded;
    Handle<Image> loading_bar;

    // Run-time.
    /// The switch to the new scene has been allowed.
    bool loaded = false;
    /// Frames spent at the ready plateau; never reset.
    int counter = 0;
    /// The persistent ad object, found by tag when shown.
    ObjectHandle ads_obj;
    int changer = 0;
    int looper = 0;
    bool next_pressed = false;

    /// Loads scene `scene_name` behind this screen.
    void start_loading(const std::string& scene_name);
    /// Loads the active scene again behind this screen.
    void start_loading_loaded();
    /// The background load under way, if any.
    const std::shared_ptr<SceneLoad>& pending() const { return load_; }

  protected:
    void on_shown() override;

  private:
    Routine load_routine(std::string scene_name);
    void show(int percent);

    std::shared_ptr<SceneLoad> load_;
};

} // namespace th
