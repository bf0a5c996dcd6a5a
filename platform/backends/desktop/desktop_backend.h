#pragma once
// The desktop backend: the game in an SDL2 window with an OpenGL 3.3 context.
//
// Each frame: SDL's events become input (`SdlInput`), mouse look is switched on or off by its
// rule (`DesktopControls`), the engine runs one frame of the real time passed, and the world and
// then the UI are drawn from the scene's objects and shown. The window opens at 1280x720 unless
// asked otherwise, can be resized (the screen size follows in pixels), F11 toggles full screen,
// frames wait for the display's refresh where it offers that, and never come faster than the
// frame rate the game asks for (`Application::target_frame_rate`). Closing the window or
// `Application::quit()` ends the run.
//
// While it lives the backend is the engine's platform: it creates the engine's pointer
// dispatcher (UI buttons get the mouse's clicks), turns touch from the mouse on, installs the
// desktop's sound output (SDL audio, the dummy driver when there is no sound card) and the
// desktop's link opener, and puts the headless ones back when it goes.
//
// The first frame shown is logged ("first frame shown, N ms after the window was asked for"), so
// the time from launch to a picture can be measured from outside (bench/startup_bench.cpp).
//
// Screenshots: `screenshot` runs an optional script step before each frame until it says it is
// done, then renders a number of frames at a fixed 1/60 s each and writes the last one as PNG.
#include "platform/backends/desktop/desktop_controls.h"
#include "platform/backends/desktop/gl_api.h"
#include "platform/backends/desktop/text_cache.h"
#include "platform/backends/desktop/world_renderer.h"
#include "platform/core/engine.h"
#include "platform/input/input_device.h"

#include <glm/glm.hpp>
#include <vector>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Window;
typedef void* SDL_GLContext;

namespace th {

class AdOverlay;
class DesktopShare;
class CombatOverlay;
class DesktopLinkOpener;
class Picture;
class PointerDispatcher;
class SdlAudioDevice;
class SdlInput;
class SdlEventFile;
class UiRenderer;
class WorldRenderer;
class ModelLibrary;
class ModelViewRenderer;
class WorldScene;
struct UiNode;

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Wait for the display's refresh before showing a frame.
    bool vsync = true;
    /// Play sound through SDL audio (off: the headless recorder keeps the sounds).
    bool sound = true;
    /// Open web and store addresses with the desktop's opener (off: they are recorded).
    bool open_links = true;
    std::string title = "Tarnhollow";
    std::string font = TextCache::default_font;
    /// The phone's layout whatever the player uses: the touch controls are drawn, the mouse is a
    /// finger and never turns the view by itself.
    bool touch = false;
    /// The UI elements the mouse, keys and controller work (see `DesktopControls`).
    ControlPaths controls;
    /// Input pushed into SDL's event queue from a file before each frame's events (tests; not
    /// owned).
    SdlEventFile* events = nullptr;
    /// In a browser page: the canvas's WebGL 2 context (OpenGL ES 3.0) instead of OpenGL 3.3
    /// core, and no display to look for.
    bool browser = false;
    /// How the game's objects without colliders look (see `WorldScene::figures`).
    std::unordered_map<std::string, std::function<void(const SceneObject&, WorldScene&)>> figures;
};

class DesktopBackend {
  public:
    /// Frame time of screenshot runs.
    static constexpr float screenshot_frame_time = 1.0f / 60.0f;

    /// Whether a window can be tried here: an SDL video driver was asked for (SDL_VIDEODRIVER,
    /// such as "offscreen"), or an X or Wayland display is named. When not, `why` says so in
    /// one line.
    static bool display_available(std::string& why);
    /// Opens the window for `engine`; null, with `error` in one line, when it cannot.
    static std::unique_ptr<DesktopBackend> open(Engine& engine, const DesktopOptions& options,
                                                std::string& error);
    ~DesktopBackend();
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    /// One frame of `real_seconds`: events, the engine's frame, drawing, showing. False once the
    /// run should end (the window was closed or the game asked to quit).
    bool frame(float real_seconds);
    /// Plays until the run ends, at real frame times.
    void run();

    /// Runs before each frame of a screenshot run; returns false once it is done.
    using ScriptStep = std::function<bool()>;
    /// Runs `script` (may be empty) to its end, then `frames` frames, and writes the last frame
    /// to `path` as PNG. False, with `error`, when the file cannot be written.
    bool screenshot(const std::string& path, int64_t frames, const ScriptStep& script,
                    std::string& error);
    /// Waits until the OpenGL driver has finished everything drawn so far (for measuring).
    void finish() const;
    /// The frame last drawn, as a picture (top row first).
    std::shared_ptr<const Picture> capture() const;

    /// The drawable's size in pixels.
    glm::ivec2 size() const { return drawable_; }
    /// The name of SDL's video driver in use ("x11", "offscreen"...).
    std::string video_driver() const;
    /// The OpenGL renderer's name, as the driver gives it.
    std::string renderer_name() const;
    bool fullscreen() const { return fullscreen_; }
    /// Waits until every model the world has asked for is read, then draws (benchmarks).
    void wait_for_models();
    /// The swap interval now (0 without vsync).
    int swap_interval() const { return swap_interval_; }
    /// How much the world is drawn with (the player's graphics choice as of the last frame).
    const WorldRenderer::Quality& graphics() const;
    void set_fullscreen(bool on);
    /// Mouse look is on (the cursor is held in the window).
    bool mouse_look() const;
    /// The way the player last played, which the HUD's look follows.
    InputDevice input_device() const;
    DesktopControls& controls() { return *controls_; }
    /// The ad network's card and banner in this window.
    AdOverlay& ad_overlay() { return *ad_overlay_; }
    DesktopShare& share() { return *share_; }
    /// The frame last drawn left the world out: an opaque panel covered the whole screen.
    bool world_hidden() const { return world_hidden_; }
    /// The pictures of the UI's model views in the frame last drawn.
    const ModelViewRenderer& model_views() const { return *model_views_; }
    /// What the fight showed over the world in the frame last drawn.
    const CombatOverlay& combat() const { return *combat_; }

  private:
    explicit DesktopBackend(Engine& engine);
    bool start(const DesktopOptions& options, std::string& error);
    bool pump_events();
    /// A frame up to drawing, not yet shown; false once the run should end. A frame that ends
    /// with a scene that has not started yet is not drawn (`drawn_` says which).
    bool step_and_draw(float real_seconds);
    bool drawn_ = false;
    bool world_hidden_ = false;
    void update_size();
    void draw();
    void present();
    /// A point near the middle of the screen with no button under it, for the freed cursor.
    glm::vec2 free_spot(const std::vector<UiNode>& nodes) const;
    /// The main camera looks straight at a living enemy soldier.
    bool aim_on_enemy() const;
    /// How far the crosshair tells an enemy, in metres.
    static constexpr float aim_range = 500.0f;

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdl_ = false;
    GlApi gl_;
    glm::ivec2 window_size_{0};
    glm::ivec2 drawable_{0};
    bool fullscreen_ = false;
    int swap_interval_ = 0;
    /// Follows the saved display settings (platform/app/display_settings.h); a setting not
    /// saved leaves the window as it was opened.
    void apply_display_settings();
    bool focused_ = true;
    bool quit_ = false;
    bool previous_touch_from_mouse_ = false;
    // Before the world's scene and renderer, which hold its models.
    std::unique_ptr<ModelLibrary> models_;
    std::unique_ptr<WorldScene> world_scene_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<ModelViewRenderer> model_views_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<CombatOverlay> combat_;
    std::unique_ptr<PointerDispatcher> pointers_;
    std::unique_ptr<DesktopControls> controls_;
    std::unique_ptr<SdlInput> input_;
    SdlEventFile* events_ = nullptr;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::unique_ptr<DesktopLinkOpener> links_;
    std::unique_ptr<AdOverlay> ad_overlay_;
    std::unique_ptr<DesktopShare> share_;
    bool previous_ads_interactive_ = false;
    uint64_t last_tick_ = 0;
    uint64_t opening_tick_ = 0;
    bool first_shown_ = false;
};

} // namespace th
