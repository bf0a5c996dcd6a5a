// The local ad network's settings file: good values are read, bad ones are named in one log line
// and keep their defaults.
#include "platform/pref_test_dir.h"

#include "platform/core/log.h"
#include "platform/services/ad_network.h"

#include <fstream>

namespace th::testing {
namespace {

// Writes a settings text to a file in a temporary folder and reads it back through
// AdNetworkSettings::read_file, so parsing and value checks are tested together. The second
// argument of read_file supplies the values to start from; passing default settings makes a
// rejected value visible as a default. The tests compare fields one by one, and use LogCapture
// where the number or wording of log lines matters.
AdNetworkSettings read(TempDir& dir, const std::string& text) {
    std::ofstream(dir.path() / "ad_network.toml", std::ios::binary) << text;
    return AdNetworkSettings::read_file(dir.path() / "ad_network.toml", AdNetworkSettings{});
}

TEST(AdNetworkSettingsTest, AFileSetsEveryValue) {
    TempDir dir;
    const AdNetworkSettings s =
        read(dir, "fill_rate = 0.25\nload_latency = 2\nshow_duration = 7.5\n"
                  "result = \"skipped\"\nskip_after = 1\ngame_id = \"g-1\"\n"
                  "is_admob_available = true\n");
    EXPECT_FLOAT_EQ(s.fill_rate, 0.25f);
    EXPECT_FLOAT_EQ(s.load_latency, 2.0f);
    EXPECT_FLOAT_EQ(s.show_duration, 7.5f);
    EXPECT_EQ(s.result, AdShowState::skipped);
    EXPECT_FLOAT_EQ(s.skip_after, 1.0f);
    EXPECT_EQ(s.game_id, "g-1");
    EXPECT_TRUE(s.is_admob_available);
}

TEST(AdNetworkSettingsTest, BadValuesKeepTheirDefaultsWithOneLine) {
    struct Case {
        const char* text;
        // Text the log line must contain: the key of a rejected value, or "not readable" when the
        // file as a whole cannot be parsed. Types count as well as ranges: the number 1 is no
        // boolean for is_admob_available.
        const char* named;
    } cases[] = {
        {"fill_rate = 1.5\n", "fill_rate"},      {"fill_rate = \"all\"\n", "fill_rate"},
        {"load_latency = -1\n", "load_latency"}, {"show_duration = nan\n", "show_duration"},
        {"result = \"maybe\"\n", "result"},      {"is_admob_available = 1\n", "is_admob_available"},
        {"\x01 garbage [[[", "not readable"},
    };
    const AdNetworkSettings defaults;
    for (const Case& c : cases) {
        TempDir dir;
        // Capturing starts before the read, and afresh for each case, so the count of one belongs
        // to this text alone.
        LogCapture log;
        const AdNetworkSettings s = read(dir, c.text);
        EXPECT_EQ(log.count("ad network settings"), 1) << c.text;
        EXPECT_TRUE(log.contains(c.named)) << c.text;
        EXPECT_EQ(s.fill_rate, defaults.fill_rate) << c.text;
        EXPECT_EQ(s.load_latency, defaults.load_latency) << c.text;
        EXPECT_EQ(s.show_duration, defaults.show_duration) << c.text;
        EXPECT_EQ(s.result, defaults.result) << c.text;
        EXPECT_EQ(s.is_admob_available, defaults.is_admob_available) << c.text;
    }
}

TEST(AdNetworkSettingsTest, NoFileIsNoComplaint) {
    TempDir dir;
    LogCapture log;
    const AdNetworkSettings s =
        AdNetworkSettings::read_file(dir.path() / "none.toml", AdNetworkSettings{});
    // A missing file is normal and stays silent, unlike an unreadable one.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(s.fill_rate, 1.0f);
}

} // namespace
} // namespace th::testing
