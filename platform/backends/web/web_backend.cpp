#include "platform/backends/web/web_backend.h"

#include "platform/app/link_opener.h"
#include "platform/backends/web/web_audio_device.h"
#include "platform/backends/web/web_link_opener.h"
#include "platform/backends/web/web_share.h"
#include "platform/backends/web/web_storage.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/share_service.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

namespace th {

WebBackend::WebBackend(Engine& engine) : engine_(engine) {}

std::unique_ptr<WebBackend> WebBackend::open(Engine& engine, DesktopOptions options,
                                             std::string& error) {
    std::unique_ptr<WebBackend> b(new WebBackend(engine));
    options.browser = true;
    // The window's sound device renders through OpenAL Soft's loopback device, which the
    // toolchain's OpenAL (over Web Audio) does not have; the page has its own.
    const bool sound = options.sound;
    options.sound = false;
    // The page opens links and shares in the browser's own ways.
    options.open_links = false;
    b->window_ = DesktopBackend::open(engine, options, error);
    if (!b->window_) return nullptr;
    if (sound) b->sound_ = WebAudioDevice::open();
    if (b->sound_) {
        AudioDevice::install(b->sound_.get());
        b->sound_->follow(engine);
    }
    b->links_ = std::make_unique<WebLinkOpener>();
    LinkOpener::install(b->links_.get());
    b->share_ = std::make_unique<WebShare>();
    ShareService::install(b->share_.get());
    return b;
}

WebBackend::~WebBackend() {
    if (sound_) AudioDevice::install(nullptr);
    if (share_) ShareService::install(nullptr);
    if (links_) LinkOpener::install(nullptr);
}

void WebBackend::run() {
    last_ms_ = emscripten_get_now();
    // 0: the browser's animation frames set the pace; false: return to the page at once.
    emscripten_set_main_loop_arg(&WebBackend::tick, this, 0, false);
}

void WebBackend::tick(void* self) {
    static_cast<WebBackend*>(self)->frame();
}

void WebBackend::frame() {
    const double start = emscripten_get_now();
    const float dt = static_cast<float>((start - last_ms_) / 1000.0);
    last_ms_ = start;
    const bool going = window_->frame(dt);
    WebStorage::write_through_if_changed();
    frame_ms_[static_cast<size_t>(frames_ % kept_frames)] =
        static_cast<float>(emscripten_get_now() - start);
    ++frames_;
    if (!first_told_ && engine_.scene_started()) {
        first_told_ = true;
        // clang-format off
        EM_ASM({ if (Module.thFirstFrame) Module.thFirstFrame(); });
        // clang-format on
    }
    if (!going) {
        log_info("the game asked to end; the page stops its frames");
        emscripten_cancel_main_loop();
    }
}

double WebBackend::median_frame_ms() const {
    const int n = frames_kept();
    if (n == 0) return 0.0;
    std::vector<float> v(frame_ms_.begin(), frame_ms_.begin() + n);
    std::nth_element(v.begin(), v.begin() + n / 2, v.end());
    return v[static_cast<size_t>(n / 2)];
}

int WebBackend::frames_kept() const {
    return std::min(frames_, kept_frames);
}

} // namespace th
