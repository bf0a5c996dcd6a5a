// Sharing in the window: the text goes to the clipboard and a notice shows for a few seconds.
#include "desktop_fixture.h"

#include "ads/Share.h"
#include "ads/links.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/backends/desktop/desktop_share.h"
#include "platform/services/share_service.h"

#include <SDL.h>

#include <cstdlib>

namespace th::testing {
namespace {

// Opens an offscreen window, shares through Share::CallShare and reads the outcome from the
// window's own share service. Opening the window makes that service the current one, so the call
// must reach it and leave the recorder empty. The time is handed to items, so the end of the
// notice is checked without waiting for it.
TEST_F(DesktopTest, ShareCopiesTheTextToTheClipboardAndSaysSoForAFewSeconds) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DesktopOptions o;
    o.sound = false;
    o.open_links = false;
    o.vsync = false;
    std::string error;
    auto window = DesktopBackend::open(engine, o, error);
    if (!window) GTEST_SKIP() << "no window here: " << error;
    ASSERT_EQ(&ShareService::current(), &window->share());
    links::rate_us_link = "https://store.example/own";
    engine.create_object("share").add<Share>();
    engine.step(1.0f / 60.0f);
    ShareService::recorded().clear();
    Share::CallShare();
    EXPECT_TRUE(ShareService::recorded().empty()) << "the window's share is not the recorder";
    const std::string text = "Try this game as a challenge https://store.example/own";
    const auto now = window->share().items(10.0, {1280, 720});
    ASSERT_EQ(now.size(), 1u);
    // Either outcome is accepted, since a video driver may have no clipboard to offer.
    if (now[0].text.rfind("Copied", 0) == 0) {
        char* clip = SDL_GetClipboardText();
        EXPECT_EQ(std::string(clip ? clip : ""), text);
        // SDL hands over a copy of the text, which the caller has to free.
        SDL_free(clip);
        EXPECT_EQ(now[0].text, "Copied to the clipboard: " + text);
    } else {
        EXPECT_EQ(now[0].text, "Sharing is not possible here");
    }
    EXPECT_EQ(window->share().items(10.0 + DesktopShare::notice_seconds + 0.1, {1280, 720}).size(),
              0u);
    // The link is a global, so it is emptied for the tests that follow.
    links::rate_us_link.clear();
    window.reset();
    EXPECT_NE(&ShareService::current(), nullptr);
}

} // namespace
} // namespace th::testing
