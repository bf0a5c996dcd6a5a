#pragma once
// The browser backend: the game in a page's canvas. It is the window's backend (drawing, input,
// sound, the ad card) opened on the page's WebGL 2 context, driven one frame per animation frame
// of the browser (emscripten_set_main_loop) instead of a loop of its own: nothing here waits.
//
// What differs from the window: the sound is the page's own (`WebAudioDevice`), links open in a
// new tab (`WebLinkOpener`), sharing goes through
// the browser's share sheet or its clipboard (`WebShare`), and after every frame that changed the
// saved state the page writes it through to the browser's storage (`WebStorage`).
//
// Each frame's own time (events, the engine's step, drawing) is kept for the page's frame timer
// (`frame_ms`), and the page is told when the first frame is on screen.
#include "platform/backends/desktop/desktop_backend.h"

#include <array>
#include <memory>
#include <string>

namespace th {

class Engine;
class WebAudioDevice;
class WebLinkOpener;
class WebShare;

class WebBackend {
  public:
    /// Opens the game on the page's canvas; null, with `error` in one line, when it cannot (no
    /// WebGL 2 among them).
    static std::unique_ptr<WebBackend> open(Engine& engine, DesktopOptions options,
                                            std::string& error);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    /// Hands the frames to the browser: one per animation frame from now on. Returns at once.
    void run();

    /// The frame times kept (the last `kept_frames`), in milliseconds: their median, and how many.
    double median_frame_ms() const;
    int frames_kept() const;
    static constexpr int kept_frames = 600;

    DesktopBackend& window() { return *window_; }

  private:
    explicit WebBackend(Engine& engine);
    static void tick(void* self);
    void frame();

    Engine& engine_;
    std::unique_ptr<DesktopBackend> window_;
    std::unique_ptr<WebAudioDevice> sound_;
    std::unique_ptr<WebLinkOpener> links_;
    std::unique_ptr<WebShare> share_;
    double last_ms_ = 0.0;
    bool first_told_ = false;
    std::array<float, kept_frames> frame_ms_{};
    int frames_ = 0;
};

} // namespace th
