// Pictures decoded from PNG, and sprites cut from pictures (rectangles from the top-left, and
// rectangles that do not fit).
#include "engine_fixture.h"

#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/sprite.h"

namespace th::testing {
namespace {

// A 4 x 3 picture whose pixel (x, y) is (x, y, x + y, 255 - x).
std::shared_ptr<const Picture> numbered(std::string name = "numbered") {
    // The bytes go in row by row from y = 0, four to a pixel, so the vector ends with 4 * 3 * 4 =
    // 48 of them, the amount a 4 x 3 picture needs. No two pixels are alike, so a flipped, shifted
    // or swapped copy shows up in a comparison.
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

    LogCapture log;
    // Half the bytes still begin with the PNG signature, so this refusal has to come from the
    // missing data, while "nope" below fails on its very first bytes.
    const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_FALSE(Picture::decode_png(cut, "half.png"));
    EXPECT_FALSE(Picture::decode_png(std::vector<uint8_t>{'n', 'o', 'p', 'e'}, "text.png"));
    EXPECT_EQ(log.count("picture 'half.png'"), 1);
    EXPECT_EQ(log.count("picture 'text.png'"), 1);
    // Four pixels of four bytes need 16 bytes; 15 is one short. The next line is one pixel over
    // the widest side allowed.
    EXPECT_FALSE(Picture::make(2, 2, std::vector<uint8_t>(15), "short"));
    EXPECT_FALSE(Picture::filled(Picture::max_side + 1, 1, {0, 0, 0, 255}, "wide"));
    EXPECT_TRUE(log.contains("picture 'short'"));
    EXPECT_TRUE(log.contains("picture 'wide'"));
}

TEST(UiPicture, ASpriteReadsItsRectangleFromTheTopLeftOfThePicture) {
    auto pic = numbered();
    // The rectangle is x, y, width, height, so it covers columns 1 and 2 and rows 1 and 2. Sprite
    // pixel (1, 1) is therefore picture pixel (2, 2), which holds (2, 2, 4, 253).
    const Sprite s = Sprite::cut(pic, {1, 1, 2, 2}, {0.5f, 0.5f}, "middle");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.pixel(0, 0), glm::u8vec4(1, 1, 2, 254));
    EXPECT_EQ(s.pixel(1, 1), glm::u8vec4(2, 2, 4, 253));
    EXPECT_EQ(s.pixel(2, 0), glm::u8vec4(0)) << "outside the sprite";
    // The last two numbers are the far edges, not a size: (1 + 2) / 4 = 0.75 and (1 + 2) / 3 = 1.
    // A size would have given 0.5 and 2/3.
    EXPECT_EQ(s.uv_rect(), glm::vec4(0.25f, 1.0f / 3, 0.75f, 1.0f));
    const Sprite w = Sprite::whole(pic, "all");
    EXPECT_EQ(w.rect(), (PixelRect{0, 0, 4, 3}));
}

// The cases sit on both sides of each border: the last pixel alone fits, one step past an edge
// does not. In "wraps around", 2 + 2147483647 does not fit in an int, so a plain x + width <= 4
// test could not be relied on to refuse it.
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
        // A new capture for each case keeps the count below to the lines this one cut wrote.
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
    // Row 3 is just below the last row, 2. A broken sprite and a default one both hold no pixels,
    // yet they differ here: the broken one stops the image from drawing, the default one leaves it
    // a plain rectangle.
    image.sprite = Sprite::cut(pic, {3, 3, 1, 1}, {0.5f, 0.5f}, "below");
    EXPECT_FALSE(image.draws());
    image.sprite = Sprite();
    EXPECT_TRUE(image.draws()) << "no sprite at all: a plain rectangle of its colour";
}

} // namespace
} // namespace th::testing
