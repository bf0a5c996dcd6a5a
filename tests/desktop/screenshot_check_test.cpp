// The screenshot check CI relies on: blank, flat or edge-less pictures fail, a picture with
// something drawn in every corner passes.
#include "platform/backends/desktop/screenshot.h"
#include "platform/pref_test_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace th {
namespace {

/// A sky-like gradient with many colours and no sharp edge anywhere.
std::vector<uint8_t> gradient(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            // At 320 x 180 red climbs from 60 to 179, green from 90 to 209, and blue falls from
            // 200 to 151. No channel changes by more than 1 between neighbours, which is why no
            // edge can be found.
            p[0] = static_cast<uint8_t>(60 + x * 120 / w);
            p[1] = static_cast<uint8_t>(90 + y * 120 / h);
            p[2] = static_cast<uint8_t>(200 - (x + y) * 50 / (w + h));
            p[3] = 255;
        }
    return px;
}

// Paints a dark square and leaves alpha as it was. Nothing is clipped, so the square must lie
// inside the picture: at w - 30 a size of 20 ends 10 pixels short of the right edge.
void box(std::vector<uint8_t>& px, int w, int x0, int y0, int size) {
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = p[1] = p[2] = 20;
        }
}

TEST(ScreenshotCheck, TellsBlankFromDrawn) {
    const int w = 320, h = 180;
    const Screenshot::Rules rules;
    const auto black = Picture::filled(w, h, {0, 0, 0, 255});
    const Screenshot::Verdict blank = Screenshot::check(*black, rules);
    EXPECT_FALSE(blank.ok);
    EXPECT_EQ(blank.colours, 1);
    EXPECT_NE(blank.reason.find("blank"), std::string::npos);

    const auto sky = Picture::make(w, h, gradient(w, h));
    const Screenshot::Verdict no_hud = Screenshot::check(*sky, rules);
    EXPECT_FALSE(no_hud.ok) << "a gradient has colours but nothing drawn in its corners";
    EXPECT_NE(no_hud.reason.find("corner is empty"), std::string::npos) << no_hud.reason;
    // The corners are a set of flags, and 0 asks for none, so the same gradient passes on its
    // colours alone.
    Screenshot::Rules colours_only = rules;
    colours_only.corners = 0;
    EXPECT_TRUE(Screenshot::check(*sky, colours_only).ok);

    std::vector<uint8_t> px = gradient(w, h);
    // Row 0 is the top of the picture: y = 5 serves the two top corners and h - 30 = 150 the
    // bottom left one. The bottom right stays empty on purpose.
    box(px, w, 5, 5, 20);
    box(px, w, w - 30, 5, 20);
    box(px, w, 5, h - 30, 20);
    const auto three = Picture::make(w, h, px);
    const Screenshot::Verdict missing = Screenshot::check(*three, rules);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.reason.find("bottom right"), std::string::npos) << missing.reason;
    Screenshot::Rules three_corners = rules;
    three_corners.corners = Screenshot::top_left | Screenshot::top_right | Screenshot::bottom_left;
    EXPECT_TRUE(Screenshot::check(*three, three_corners).ok)
        << "only the corners asked for are looked at";

    // px still holds the first three boxes, so this one completes the set.
    box(px, w, w - 30, h - 30, 20);
    const auto four = Picture::make(w, h, px);
    const Screenshot::Verdict drawn = Screenshot::check(*four, rules);
    EXPECT_TRUE(drawn.ok) << drawn.reason;
    EXPECT_GT(drawn.colours, 64);
}

TEST(ScreenshotCheck, WritesAPngThatReadsBack) {
    const auto p = Picture::make(64, 32, gradient(64, 32));
    testing::TempDir scratch;
    const std::string path = (scratch.path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(Screenshot::write_png(*p, path, error)) << error;
    const auto back = Picture::load_png(path);
    ASSERT_TRUE(back);
    // PNG is lossless, so each byte has to come back, alpha included.
    EXPECT_EQ(back->pixels(), p->pixels());
    // The directory does not exist, so the write must return false and name the path in its error.
    EXPECT_FALSE(Screenshot::write_png(*p, "/nonexistent/dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos);
}

} // namespace
} // namespace th
