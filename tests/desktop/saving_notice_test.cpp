// The window's notice while progress is not being saved: a red band at the top with the reason,
// shown as long as the disk refuses the changes and gone once they are saved.
#include "desktop_fixture.h"

#include "../platform/failing_disk.h"
#include "../platform/pref_test_dir.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/backends/desktop/saving_notice.h"
#include "platform/core/log.h"
#include "platform/prefs/saving_retry.h"

#include <cstdlib>

namespace th::testing {
namespace {

// Drives a preference store whose disk can be told to refuse writes, and checks both the notice's
// text and the pixels of its band in a window. The fixture opens a second store through
// FailingDisk and installs it in Prefs, so each Prefs::set_int below goes to the disk that the
// tests break and mend. FailingDisk is switched through static calls, so it is reset before and
// after a test. One test waits for SavingRetry to save the change, the other saves it by hand.
class SavingNoticeTest : public DesktopTest {
  protected:
    SavingNoticeTest() {
        FailingDisk::install();
        FailingDisk::reset();
        // The store finds its file system by name, so FailingDisk has to be installed before this
        // open.
        disk_store = PrefStore::open(dir.path(), {.vfs = FailingDisk::name});
        Prefs::install(disk_store.get());
    }
    ~SavingNoticeTest() override {
        // Members are destroyed after this body, so Prefs must leave disk_store here or it would
        // be left with a dead store.
        Prefs::install(store.get());
        FailingDisk::reset();
    }
    // Declared before disk_store, so the store is closed before its directory goes.
    TempDir dir;
    std::unique_ptr<PrefStore> disk_store;
    LogCapture log;
};

TEST_F(SavingNoticeTest, TheNoticeShowsWhileChangesAreNotOnTheDiskAndGoesOnceTheyAre) {
    const glm::ivec2 size{1280, 720};
    Prefs::set_int("total_coins", 10);
    EXPECT_TRUE(SavingNotice::items(*disk_store, size).empty());
    FailingDisk::fail_all(true, SQLITE_FULL);
    Prefs::set_int("total_coins", 510);
    const auto items = SavingNotice::items(*disk_store, size);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Progress is not being saved (database or disk is full). It is saved "
                             "as soon as the disk takes writes "
                             "again.");
    // The band's lower edge must lie above 720 * 0.75 = 540.
    EXPECT_GT(items[0].rect.min.y, size.y * 0.75f)
        << "near the top of the screen (drawn from the bottom up)";
    FailingDisk::fail_all(false);
    // Nothing new is written: the retry alone saves the change, after its pause.
    SavingRetry retry(engine);
    engine.step(1.0f / 60.0f);
    EXPECT_FALSE(SavingNotice::items(*disk_store, size).empty());
    // Sixty steps make a second; the two extra leave room for rounding in the summed step times.
    for (int i = 0; i < 60 * SavingRetry::retry_seconds + 2; ++i)
        engine.step(1.0f / 60.0f);
    EXPECT_TRUE(SavingNotice::items(*disk_store, size).empty());
    EXPECT_TRUE(log.contains("the disk takes writes again"));
    // A second store, opened without FailingDisk, reads what is really on the disk and not what
    // disk_store holds in memory.
    EXPECT_EQ(PrefStore::open(dir.path(), {.read_only = true})->get_int("total_coins"), 510);
}

TEST_F(SavingNoticeTest, TheWindowDrawsTheBandOverTheGame) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DesktopOptions o;
    o.width = 1280;
    o.height = 720;
    o.sound = false;
    o.open_links = false;
    o.vsync = false;
    std::string error;
    auto window = DesktopBackend::open(engine, o, error);
    if (!window) GTEST_SKIP() << "no OpenGL window here: " << error;
    const auto band_pixel = [&] {
        window->frame(1.0f / 60.0f);
        const auto shot = window->capture();
        const glm::ivec2 size = window->size();
        // Near the band's left end, clear of its words.
        const float unit = static_cast<float>(size.y) / 720.0f;
        // At 1280 x 720 the unit is 1 and the half width min(409.6, 410), so x is 640 - 409.6 +
        // 12, cut to 242.
        const int x = static_cast<int>(size.x * 0.5f - std::min(size.x * 0.32f, 410.0f * unit) +
                                       12.0f * unit);
        return glm::ivec4(shot->pixel(x, static_cast<int>(132.0f * unit)));
    };
    const glm::ivec4 before = band_pixel();
    FailingDisk::fail_all(true, SQLITE_IOERR_WRITE);
    Prefs::set_int("levels_unlocked", 3);
    const glm::ivec4 failing = band_pixel();
    EXPECT_GT(failing.r, 110) << failing.r << "," << failing.g << "," << failing.b;
    EXPECT_LT(failing.g, 40);
    EXPECT_LT(failing.b, 40);
    FailingDisk::fail_all(false);
    ASSERT_TRUE(disk_store->save_unsaved());
    EXPECT_EQ(band_pixel(), before);
    window.reset();
}

} // namespace
} // namespace th::testing
