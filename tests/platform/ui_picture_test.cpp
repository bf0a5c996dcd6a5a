// Pictures decoded from PNG, and sprites cut from pictures (rectangles from the top-left, and
// rectangles that do not fit).
#include "engine_fixture.h"

#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/sprite.h"

#include <turbojpeg.h>

namespace th::testing {
namespace {

// A 4 x 3 picture whose pixel (x, y) is (x, y, x + y, 255 - x).
std::shared_ptr<const Picture> numbered(std::string name = "numbered") {
    // Rows run from the top and x changes fastest. No two pixels are alike and alpha varies too,
    // so swapped axes, a shifted row or a lost alpha channel would show.
    std::vector<uint8_t> px;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            px.insert(px.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y), uint8_t(255 - x)});
    return Picture::make(4, 3, std::move(px), std::move(name));
}

TEST(UiPicture, APngComesBackPixelForPixelAndDamagedOnesAreRefused) {
    auto original = numbered();
    ASSERT_TRUE(original);
    const std::vector<uint8_t> png = original->encode_png();
    ASSERT_FALSE(png.empty());
    auto decoded = Picture::decode_png(png, "copy");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 4);
    EXPECT_EQ(decoded->height(), 3);
    EXPECT_EQ(decoded->pixels(), original->pixels());
    EXPECT_EQ(decoded->pixel(3, 2), glm::u8vec4(3, 2, 5, 252));

    // Started after the good decode, so it holds only the messages of the refusals below.
    LogCapture log;
    // Half the bytes still begin like a proper PNG, so this fails further in than the four letters
    // of the next case.
    const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_FALSE(Picture::decode_png(cut, "half.png"));
    EXPECT_FALSE(Picture::decode_png(std::vector<uint8_t>{'n', 'o', 'p', 'e'}, "text.png"));
    EXPECT_EQ(log.count("picture 'half.png'"), 1);
    EXPECT_EQ(log.count("picture 'text.png'"), 1);
    // 2 x 2 pixels of four bytes need 16 bytes; this buffer is one short.
    EXPECT_FALSE(Picture::make(2, 2, std::vector<uint8_t>(15), "short"));
    EXPECT_FALSE(Picture::filled(Picture::max_side + 1, 1, {0, 0, 0, 255}, "wide"));
    EXPECT_TRUE(log.contains("picture 'short'"));
    EXPECT_TRUE(log.contains("picture 'wide'"));
}

/// A progressive JPEG of a 64 x 64 picture as the encoder makes it (some ten scans).
std::vector<uint8_t> progressive_jpeg() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            px.insert(px.end(), {uint8_t(x * 4), uint8_t(y * 4), uint8_t(x ^ y), 255});
    tjhandle tj = tjInitCompress();
    // A null buffer with size zero makes the encoder allocate the output itself. It has to be
    // copied out before tjFree releases it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, px.data(), 64, 0, 64, TJPF_RGBA, &out, &size, TJSAMP_420, 90,
                TJFLAG_PROGRESSIVE);
    std::vector<uint8_t> bytes(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

TEST(UiPicture, AJpegOfThousandsOfScansIsRefusedBeforeItIsDecoded) {
    const std::vector<uint8_t> good = progressive_jpeg();
    ASSERT_GT(good.size(), 100u);
    EXPECT_TRUE(Picture::decode(good, "progressive.jpg"))
        << "an ordinary progressive picture decodes";
    // The last scan (from its start-of-scan marker to the end-of-image marker) again and again.
    size_t last = 0;
    // Starts behind the two bytes of the start-of-image marker and keeps the last match. Within
    // scan data a 0xFF byte is followed by a stuffed zero, so this pair does not turn up there by
    // chance.
    for (size_t i = 2; i + 1 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xDA) last = i;
    ASSERT_GT(last, 0u);
    // Leaves off the two-byte end marker so that more scans can follow; it is put back after the
    // last copy.
    std::vector<uint8_t> many(good.begin(), good.end() - 2);
    for (int n = 0; n < 2000; ++n)
        many.insert(many.end(), good.begin() + static_cast<long>(last), good.end() - 2);
    many.insert(many.end(), {0xFF, 0xD9});
    LogCapture log;
    EXPECT_FALSE(Picture::decode(many, "scans.jpg"));
    // The message shows that the count of scans was the reason, and not some damage in the spliced
    // data.
    EXPECT_TRUE(log.contains("picture 'scans.jpg': more than 64 scans"))
        << ::testing::PrintToString(log.lines);
}

TEST(UiPicture, ASpriteReadsItsRectangleFromTheTopLeftOfThePicture) {
    auto pic = numbered();
    // Takes columns 1 and 2 of rows 1 and 2, so the sprite's (0, 0) is the picture's (1, 1) and
    // its (1, 1) the picture's (2, 2).
    const Sprite s = Sprite::cut(pic, {1, 1, 2, 2}, {0.5f, 0.5f}, "middle");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.pixel(0, 0), glm::u8vec4(1, 1, 2, 254));
    EXPECT_EQ(s.pixel(1, 1), glm::u8vec4(2, 2, 4, 253));
    // The picture does have a pixel there, at (3, 1), but a sprite must not show what lies beyond
    // its own rectangle.
    EXPECT_EQ(s.pixel(2, 0), glm::u8vec4(0)) << "outside the sprite";
    // Left, top, right and bottom as shares of the 4 x 3 picture: 1/4, 1/3, 3/4 and 3/3.
    EXPECT_EQ(s.uv_rect(), glm::vec4(0.25f, 1.0f / 3, 0.75f, 1.0f));
    const Sprite w = Sprite::whole(pic, "all");
    EXPECT_EQ(w.rect(), (PixelRect{0, 0, 4, 3}));
}

// In "wraps around", 2 + 2147483647 does not fit a 32-bit int, so a bounds check that simply adds
// x and width could take the rectangle for a fitting one.
TEST(UiPicture, ASpriteRectangleOutsideItsPictureIsLoggedAndDrawsNothing) {
    auto pic = numbered("sheet");
    struct Case {
        const char* what;
        PixelRect rect;
        bool fits;
    };
    // clang-format off
    const Case cases[] = {
        {"whole", {0, 0, 4, 3}, true},
        {"last pixel", {3, 2, 1, 1}, true},
        {"left of it", {-1, 0, 2, 2}, false},
        {"above it", {0, -1, 2, 2}, false},
        {"too wide", {1, 0, 4, 1}, false},
        {"too tall", {0, 1, 1, 3}, false},
        {"no width", {0, 0, 0, 2}, false},
        {"negative height", {0, 2, 1, -1}, false},
        {"wraps around", {2, 0, 2147483647, 1}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new capture for each case, so the line count belongs to that case alone.
        LogCapture log;
        const Sprite s = Sprite::cut(pic, c.rect, {0.5f, 0.5f}, c.what);
        EXPECT_EQ(s.empty(), !c.fits) << c.what;
        EXPECT_EQ(s.broken(), !c.fits) << c.what;
        EXPECT_EQ(log.lines.size(), c.fits ? 0u : 1u) << c.what;
        if (!c.fits) {
            EXPECT_TRUE(log.contains(fmt::format("sprite '{}'", c.what))) << log.lines[0];
            EXPECT_TRUE(log.contains("outside its picture 'sheet' of 4x3")) << log.lines[0];
        }
    }
    LogCapture log;
    EXPECT_TRUE(Sprite::cut(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, "orphan").broken());
    EXPECT_TRUE(log.contains("sprite 'orphan': it has no picture"));

    Image image;
    // Row 3 is just below the last row, 2, so the sprite is broken and the image draws nothing,
    // unlike one that was given no sprite.
    image.sprite = Sprite::cut(pic, {3, 3, 1, 1}, {0.5f, 0.5f}, "below");
    EXPECT_FALSE(image.draws());
    image.sprite = Sprite();
    EXPECT_TRUE(image.draws()) << "no sprite at all: a plain rectangle of its colour";
}

} // namespace
} // namespace th::testing
