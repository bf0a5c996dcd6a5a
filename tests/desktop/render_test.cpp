// The window drawn for real, through SDL's offscreen video driver (Mesa's software OpenGL): the
// world from the main camera under a sky, UI images, sprites, raw images, fills and text on top,
// a soldier's hit flash on the screen, and screenshots. Skipped where no OpenGL context can be
// made.
#include "desktop_fixture.h"
#include "platform/pref_test_dir.h"

#include "platform/animation/clip_animation.h"
#include "platform/animation/renderer.h"
#include "platform/app/application.h"
#include "platform/app/camera.h"
#include "platform/app/game_data.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/backends/desktop/gl_api.h"
#include "platform/backends/desktop/gltf_model.h"
#include "platform/backends/desktop/model_library.h"
#include "platform/backends/desktop/screenshot.h"
#include "platform/backends/desktop/svg_icons.h"
#include "platform/backends/desktop/world_renderer.h"
#include "platform/backends/desktop/world_scene.h"
#include "platform/input/pointer_handler.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/soldier_template.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_direction.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_icon.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace th::testing {
namespace {

// Tests name pixels by literal coordinates inside this 320 by 180 window, so changing either
// number moves the middle and the edges that those literals were chosen for.
constexpr int width = 320;
constexpr int height = 180;

/// Turns its image red on its first frame, as a menu opens its first panel.
class RedOnFirstFrame : public Behaviour {
    TH_BEHAVIOUR(RedOnFirstFrame)
  protected:
    // Dereferences the image unchecked, so the object needs an Image by its first frame.
    void on_first_frame() override { object().get<Image>()->colour = {1, 0, 0, 1}; }
};
TH_OPERATIONS(RedOnFirstFrame)

class RenderTest : public DesktopTest {
  protected:
    // Opens a window on the fixture's engine and gives it a canvas. GTEST_SKIP returns from here
    // at once and the test body doesn't run, so tests may use `window` and `canvas` without
    // checking them.
    void SetUp() override {
        // Always the offscreen driver: a test never opens a window on someone's desktop.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DesktopOptions o;
        o.width = width;
        o.height = height;
        o.sound = false;
        o.open_links = false;
        o.vsync = false;
        std::string error;
        window = DesktopBackend::open(engine, o, error);
        if (!window) GTEST_SKIP() << "no OpenGL window here: " << error;
        canvas = &engine.create_object("Canvas");
        // Without scaling, one canvas unit is one window pixel counted from the bottom left: an
        // element at {0, 0} of size {40, 40} covers the pixel (10, 10).
        canvas->add<Canvas>().scale_with_screen = false;
    }
    // Runs after a skipped SetUp too, where the pointer is null and the reset does nothing.
    void TearDown() override { window.reset(); }

    // Makes the main camera, found by its tag, at `at`. Left unturned it looks along +z, so a
    // camera at z = -5 faces the origin. The object is returned for tests that turn it or project
    // points through it.
    SceneObject& camera_at(glm::vec3 at) {
        SceneObject& cam = engine.create_object("Camera");
        cam.set_tag(Camera::main_tag);
        cam.add<Camera>();
        cam.transform().set_position(at);
        return cam;
    }
    /// The pixel at (x, y) from the bottom left of the last frame.
    glm::ivec4 pixel(int x, int y) {
        // Captures lazily: a test that has reset `shot` without calling draw() reads the window as
        // it stands, with no further frame run.
        if (!shot) shot = window->capture();
        // Pictures count rows from the top and tests count from the bottom, so y = 10 reads row
        // 180 - 1 - 10 = 169. The signed result lets tests subtract channels without wrapping.
        return glm::ivec4(shot->pixel(x, height - 1 - y));
    }
    // Runs one frame of a sixtieth of a second and keeps its picture, which pixel() then reads
    // until the next draw(). Changes to the scene show in pixel() after another draw().
    void draw() {
        shot.reset();
        window->frame(1.0f / 60.0f);
        shot = window->capture();
        // When set, this names a folder for a PNG per test. The file is named after the test, so a
        // test that draws several times leaves its last picture. A failed write is ignored and
        // does not fail the test.
        if (const char* dump = std::getenv("TH_RENDER_TEST_DUMP")) {
            std::string error;
            Screenshot::write_png(
                *shot,
                std::string(dump) + "/" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                error);
        }
    }

    /// True when every channel of `a` is within `slack` of `b`'s.
    static bool near(glm::ivec4 a, glm::ivec4 b, int slack = 8) {
        const glm::ivec4 d = glm::abs(a - b);
        return std::max({d.r, d.g, d.b, d.a}) <= slack;
    }

    std::unique_ptr<DesktopBackend> window;
    // Belongs to the engine. Tests hang their elements on it.
    SceneObject* canvas = nullptr;
    // The last captured frame, or null when the next pixel() has to capture one.
    std::shared_ptr<const Picture> shot;
};

TEST_F(RenderTest, TheWorldUnderASkyWithTheUiOnTop) {
    EXPECT_EQ(window->size(), glm::ivec2(width, height));
    EXPECT_EQ(Screen::width(), width);
    EXPECT_EQ(Screen::height(), height);
    // Level with the box's centre and five units in front of it, so the box covers the middle of
    // the window.
    camera_at({0, 1, -5});
    SceneObject& box = engine.create_object("Box");
    box.transform().set_position({0, 1, 0});
    box.add<BoxCollider>().size = {1.5f, 1.5f, 1.5f};
    box.add<Renderer>().material().set_color("_Color", {0.9f, 0.1f, 0.1f, 1});

    element(*canvas, "Corner", {0, 0}, {40, 40})->get<Image>()->colour = {0, 0, 1, 1};
    Image& dial = *element(*canvas, "Dial", {240, 100}, {60, 60})->get<Image>();
    dial.colour = {0, 1, 0, 1};
    dial.fill_method = FillMethod::radial_360;
    // The dial covers x 240 to 300 and y 100 to 160, with its centre at (270, 130). A quarter fill
    // takes the bottom-left quarter, which holds (255, 115), while (285, 145) lies in the opposite
    // one.
    dial.set_fill_amount(0.25f);
    SceneObject& words = *element(*canvas, "Words", {100, 120}, {120, 50});
    words.get<Image>()->colour = {0, 0, 0, 1};
    TextLabel& label = words.add<TextLabel>();
    label.text = "HELLO";
    label.font_size = 30;
    label.alignment = TextAlignment::middle_centre;
    draw();

    const glm::ivec4 middle = pixel(width / 2, height / 2);
    // Compares channels with each other rather than with the material's colour, since lighting
    // changes how bright the red comes out.
    EXPECT_GT(middle.r, 2 * middle.g + 20) << "the red box in front of the camera";
    EXPECT_GT(middle.r, 2 * middle.b + 20);
    const glm::ivec4 sky = pixel(width / 2, height - 3);
    EXPECT_GT(sky.b, sky.r) << "blue sky above";
    EXPECT_EQ(pixel(10, 10), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(pixel(255, 115), glm::ivec4(0, 255, 0, 255))
        << "the dial's bottom-left quarter is filled";
    EXPECT_NE(pixel(285, 145), glm::ivec4(0, 255, 0, 255)) << "the rest is not";
    // Counts near-white pixels in the label's box, two pixels in from its edges: 46 rows of 116
    // make 5336. More than 177 must be lit, so that something is written, and fewer than 2668, so
    // that it isn't a solid block.
    int lit = 0, total = 0;
    for (int y = 122; y < 168; ++y)
        for (int x = 102; x < 218; ++x, ++total) {
            const glm::ivec4 p = pixel(x, y);
            lit += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(lit, total / 30) << "the letters are drawn";
    EXPECT_LT(lit, total / 2) << "as letters, not a block";
}

TEST_F(RenderTest, SpritesAndRawImagesShowTheirPartOfThePictureTheRightWayUp) {
    camera_at({0, 1, -5});
    // Rows from the top: red over blue.
    const auto upright = Picture::make(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    SceneObject& tall = *element(*canvas, "Tall", {20, 20}, {20, 40});
    Image& image = *tall.get<Image>();
    image.colour = {1, 1, 1, 1};
    image.sprite = Sprite::whole(upright);
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    const auto quarters =
        Picture::make(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    SceneObject& raw_object = *element(*canvas, "Raw", {100, 20}, {40, 40});
    // The element's own image fills the same rectangle, so it is made fully transparent to leave
    // the raw image alone in view.
    raw_object.get<Image>()->colour = {0, 0, 0, 0};
    RawImage& raw = raw_object.add<RawImage>();
    raw.texture = quarters;
    SceneObject& cut_object = *element(*canvas, "Cut", {200, 20}, {40, 40});
    cut_object.get<Image>()->colour = {0, 0, 0, 0};
    RawImage& cut = cut_object.add<RawImage>();
    cut.texture = quarters;
    // The values are x, y, width and height as shares of the picture, with y from the bottom: the
    // right half of the lower half, which is the single white pixel.
    cut.uv_rect = {0.5f, 0.0f, 0.5f, 0.5f}; // the bottom-right quarter, counted from the bottom
    draw();

    EXPECT_TRUE(near(pixel(30, 55), {255, 0, 0, 255})) << "the picture's top row at the top";
    EXPECT_TRUE(near(pixel(30, 25), {0, 0, 255, 255}));
    // Samples lie three or four pixels in from the element's corners, well away from the middle
    // where the four colours meet.
    EXPECT_TRUE(near(pixel(103, 56), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(136, 56), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(103, 23), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(136, 23), {255, 255, 255, 255}));
    EXPECT_TRUE(near(pixel(220, 40), {255, 255, 255, 255}))
        << "only the bottom-right quarter, stretched";
}

TEST_F(RenderTest, AButtonLightsUpUnderTheCursorAndDarkensWhilePressed) {
    camera_at({0, 1, -5});
    SceneObject& b = *element(*canvas, "Button", {100, 60}, {120, 60});
    b.get<Image>()->colour = {0.3f, 0.3f, 0.6f, 1};
    b.add<Button>();
    draw();
    const glm::ivec4 normal = pixel(160, 90);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 160;
    // SDL counts mouse rows from the top and the tests count from the bottom, hence the
    // subtraction. The button spans y 60 to 120, so its centre row, 90, is the same either way in
    // a window 180 high.
    e.motion.y = height - 90;
    SDL_PushEvent(&e);
    draw();
    const glm::ivec4 over = pixel(160, 90);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 160;
    down.button.y = height - 90;
    SDL_PushEvent(&down);
    // Two frames pass before the colour is read, so the check does not depend on the press showing
    // in the very frame that takes it in.
    draw();
    draw();
    const glm::ivec4 held = pixel(160, 90);
    EXPECT_GT(over.r, normal.r + 10) << "lighter under the cursor";
    EXPECT_LT(held.b, normal.b - 20) << "darker while pressed";
    // A corner of a plain button background is rounded off.
    const glm::ivec4 corner = pixel(100, 60);
    EXPECT_NE(corner, normal);
    // Copies the press, position included, so that the release lands on the same button and no
    // press is left open when the test ends.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    draw();
}

TEST_F(RenderTest, AButtonsCaptionStaysOnOneLineClearOfItsEdges) {
    camera_at({0, 1, -5});
    // A long caption on a narrow button, as German's longer words are.
    SceneObject& b = *element(*canvas, "Button", {100, 60}, {120, 60});
    b.get<Image>()->colour = {0, 0, 0, 1};
    b.add<Button>();
    SceneObject& text = engine.create_object("Text", &b);
    auto& r = text.add<UiRect>();
    // Anchors at opposite corners with no size offset stretch the caption's rectangle over the
    // whole button, so the label itself has to keep clear of the edges.
    r.set_anchors({0, 0}, {1, 1});
    r.size_offset = {0, 0};
    auto& label = text.add<TextLabel>();
    label.text = "MUNZEN HOLEN";
    label.font_size = 24;
    label.alignment = TextAlignment::middle_centre;
    draw();
    // The bounds start inside out: if no pixel is lit, right stays -1 and left stays 320, and the
    // assertion below fails instead of the margins being checked on nothing.
    int left = width, right = -1, top = -1, bottom = height;
    // Rows clear of the rounded corners, where the sky shows.
    for (int y = 70; y < 110; ++y)
        for (int x = 100; x < 220; ++x)
            if (pixel(x, y).r > 100) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    ASSERT_GE(right, left) << "the caption is drawn";
    EXPECT_GE(left, 100 + 5) << "clear of the left edge";
    EXPECT_LE(right, 220 - 5) << "clear of the right edge";
    // y grows upwards, so top is the larger. Two lines of 24-pixel type would spread over more
    // rows than this.
    EXPECT_LT(top - bottom, 24) << "on one line";
}

TEST_F(RenderTest, TitlesTakeTheDisplayFontWhereItHasTheLettersAndArabicTheBodyFont) {
    camera_at({0, 1, -5});
    SceneObject& o = *element(*canvas, "Title", {10, 60}, {300, 60});
    o.get<Image>()->colour = {0, 0, 0, 1};
    auto& label = o.add<TextLabel>();
    label.font_size = 40;
    label.alignment = TextAlignment::middle_centre;
    // The width of what the label lights.
    const auto lit_width = [&] {
        // Draws on each call, because the caller changes the text or the font just before it.
        draw();
        int left = width, right = -1;
        for (int y = 62; y < 118; ++y)
            for (int x = 12; x < 308; ++x)
                if (pixel(x, y).r > 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // With nothing lit this gives -1 - 320 = -321, which the caller's check for a positive
        // width catches.
        return right - left;
    };
    // Each text is measured in both fonts. The Latin title must change width with the font. The
    // Arabic one must not, which shows that asking for the display font falls back to the body
    // font.
    const struct {
        const char* text;
        bool display_differs;
    } cases[] = {{"TARNHOLLOW", true}, {"\u062a\u0627\u0631\u0646\u0647\u0648\u0644\u0648", false}};
    for (const auto& c : cases) {
        label.text = c.text;
        label.display_font = false;
        const int body = lit_width();
        label.display_font = true;
        const int display = lit_width();
        ASSERT_GT(body, 0) << c.text;
        if (c.display_differs)
            EXPECT_LT(display, body - 10) << "the display font is the narrower, taller title face";
        else
            EXPECT_EQ(display, body) << "the display font has no Arabic: the body font draws it";
    }
}

// Needs no window: the icons are rasterised straight into memory, so this runs where the drawing
// tests are skipped.
TEST(GameIcons, EveryIconTheScenesUseIsASvgOfTheGameThatDrawsAtAnySize) {
    const std::filesystem::path folder = game_data_dir() / "icons";
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        if (f.path().extension() == ".svg") names.push_back(f.path().stem().string());
    for (const char* used : {"settings", "medic", "coins", "language", "play", "rate", "share",
                             "lock", "no_ads", "weapon"})
        EXPECT_NE(std::find(names.begin(), names.end(), used), names.end()) << used;
    for (const std::string& name : names) {
        // Drawn small and large, it covers the same share of its square: a vector picture, crisp
        // at either size, not one bitmap stretched.
        double share[2] = {0, 0};
        const int sides[2] = {24, 384};
        for (int k = 0; k < 2; ++k) {
            std::string error;
            const std::string rgba =
                SvgIcons::rasterise(folder / (name + ".svg"), {sides[k], sides[k]}, error);
            // Four bytes a pixel, so the 24-pixel square must give 2304. An empty result, which is
            // how a failure comes back, stops here with its error before the bytes are read.
            ASSERT_EQ(rgba.size(), static_cast<size_t>(sides[k] * sides[k] * 4))
                << name << ": " << error;
            double covered = 0;
            // Starts at byte 3 and steps by four, so it reads the alpha channel alone. The cast
            // matters where char is signed: an opaque 255 would otherwise count as -1.
            for (size_t i = 3; i < rgba.size(); i += 4)
                covered += static_cast<unsigned char>(rgba[i]) / 255.0;
            // The mean alpha, from 0 for an empty square to 1 for a full one, which makes the two
            // sizes comparable.
            share[k] = covered / (sides[k] * sides[k]);
        }
        EXPECT_GT(share[1], 0.08) << name << " draws something";
        EXPECT_NEAR(share[0], share[1], 0.04) << name;
    }
    std::string error;
    // A file that isn't there yields an empty string and a filled-in error.
    EXPECT_TRUE(SvgIcons::rasterise(folder / "no_such_icon.svg", {16, 16}, error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(GameIcons, TheBrowsersPicturesOfEveryIconAreTheSvgsAsTheyDrawNow) {
    // The browser build draws data/icons/png/NAME-SIDE.png (scripts/make-icon-pngs.sh); an icon
    // changed without them, or one missing, shows here.
    const std::filesystem::path folder = game_data_dir() / "icons";
    // Guards against a loop that found nothing to compare. Each icon adds three, so passing 40
    // takes at least 14 icons: 13 would give 39.
    int compared = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder)) {
        if (f.path().extension() != ".svg") continue;
        const std::string name = f.path().stem().string();
        for (int side : {32, 64, 128}) {
            const std::string png =
                (folder / "png" / (name + "-" + std::to_string(side) + ".png")).string();
            const std::shared_ptr<const Picture> made = Picture::load_png(png);
            ASSERT_TRUE(made) << png;
            ASSERT_EQ(made->width(), side) << png;
            ASSERT_EQ(made->height(), side) << png;
            std::string error;
            const std::string now = SvgIcons::rasterise(f.path(), {side, side}, error);
            // Has to stop the test on a mismatch, because the loop below uses one index for both
            // buffers.
            ASSERT_EQ(now.size(), made->pixels().size()) << png << ": " << error;
            int off = 0;
            for (size_t i = 0; i < now.size(); i += 4) {
                // A pixel counts once however many channels differ. Alpha is compared everywhere,
                // but colour just where the pixel is more than half opaque, since in fainter
                // pixels it hardly shows.
                const int a = static_cast<unsigned char>(now[i + 3]);
                bool differs = std::abs(a - made->pixels()[i + 3]) > 8;
                for (size_t c = 0; c < 3 && a > 128; ++c)
                    differs = differs || std::abs(static_cast<unsigned char>(now[i + c]) -
                                                  made->pixels()[i + c]) > 12;
                off += differs ? 1 : 0;
            }
            // One pixel in a hundred may differ, rounded down: 10 at side 32, 40 at 64 and 163 at
            // 128.
            EXPECT_LE(off, side * side / 100) << png << " is not the SVG as it draws now";
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
}

TEST_F(RenderTest, AnIconIsDrawnFromItsSvgAtItsElementsLeadingEdge) {
    camera_at({0, 1, -5});
    // The button spans x 10 to 310. With a margin of 10 and a side of 80, the icon's centre is at
    // 10 + 10 + 40 = 60 when reading left to right, and at 310 - 10 - 40 = 260 when reading right
    // to left.
    SceneObject& o = *element(*canvas, "Button", {10, 10}, {300, 120});
    o.get<Image>()->colour = {0.1f, 0.1f, 0.1f, 1};
    UiIcon& icon = o.add<UiIcon>();
    icon.name = "rate";
    icon.side = 80;
    icon.margin = 10;
    const glm::ivec4 gold{0xf0, 0xc2, 0x4a, 255};
    // The star's own gold in the middle of the icon's square at the left end, none at the right.
    const struct {
        bool right_to_left;
        int star_x, other_x;
    } cases[] = {{false, 60, 260}, {true, 260, 60}};
    for (const auto& c : cases) {
        TextDirection::set_right_to_left(c.right_to_left);
        draw();
        const glm::ivec4 star = pixel(c.star_x, 70);
        EXPECT_TRUE(near(star, gold, 10))
            << c.right_to_left << ": " << star.r << " " << star.g << " " << star.b;
        EXPECT_FALSE(near(pixel(c.other_x, 70), gold, 40)) << c.right_to_left;
        EXPECT_FALSE(near(pixel(22, 22), gold, 40)) << "the square's corner stays the button's";
    }
    // The direction is static and outlives this test, so it is put back for the tests that follow.
    // The checks above are EXPECTs, which let the test run on to this line even when they fail.
    TextDirection::set_right_to_left(false);
    icon.name.clear();
    draw();
    EXPECT_FALSE(near(pixel(60, 70), gold, 10)) << "without it, the plain button";
}

/// How bright a pixel looks.
int luma(glm::ivec4 p) {
    // The weights add up to 100, so white stays at 255. Green counts most and blue least: full
    // green gives 150, full blue 28.
    return (p.r * 30 + p.g * 59 + p.b * 11) / 100;
}

TEST_F(RenderTest, AButtonIsARaisedPlateThatSinksWhenPressedAndGreysWhenDisabled) {
    camera_at({0, 1, -5});
    SceneObject& o = *element(*canvas, "Button", {60, 40}, {200, 100});
    o.get<Image>()->colour = {0.3f, 0.45f, 0.2f, 1};
    Button& b = o.add<Button>();
    // Inside the plate, near its top and near its bottom.
    const auto top = [&] { return pixel(160, 128); };
    // The plate spans y 40 to 140, so these two points lie 12 pixels inside its top and its
    // bottom, on the centre column.
    const auto bottom = [&] { return pixel(160, 52); };
    draw();
    const int lit_top = luma(top()), lit_bottom = luma(bottom());
    EXPECT_GT(lit_top, lit_bottom + 12) << "lit from above, shaded below";
    // The raised button's middle, kept as the measure for both the pressed and the disabled look.
    const glm::ivec4 up = pixel(160, 90);
    // Calls the handler directly instead of sending SDL events, so no cursor has to be over the
    // button.
    b.on_pointer_pressed(PointerEvent{});
    draw();
    EXPECT_LT(luma(top()), luma(bottom())) << "pressed, its shading turns over";
    EXPECT_LT(luma(pixel(160, 90)), luma(up)) << "and it darkens";
    // Released before it is disabled, so that the last picture shows the disabled look and not a
    // held press.
    b.on_pointer_released(PointerEvent{});
    b.interactable = false;
    draw();
    const glm::ivec4 off = pixel(160, 90);
    const auto colourful = [](glm::ivec4 p) {
        // The spread between the strongest and the weakest channel: 0 for a pure grey, 70 for (80,
        // 120, 50).
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
    };
    EXPECT_LT(colourful(off), colourful(up) / 2) << "a disabled button is greyed";
}

TEST_F(RenderTest, AFramedPanelHasALitFrameAndAShadedBodyAPlainOneIsFlat) {
    camera_at({0, 1, -5});
    SceneObject& o = *element(*canvas, "Card", {40, 20}, {240, 140});
    Image& card = *o.get<Image>();
    card.colour = {0.2f, 0.26f, 0.2f, 1};
    const struct {
        bool framed;
        bool deep;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        card.framed = c.framed;
        draw();
        // The card covers rows 20 to 159. This reads its topmost row, one ten rows in, its middle,
        // and one eight rows above its bottom edge.
        const int edge = luma(pixel(160, 159)), inner_top = luma(pixel(160, 150)),
                  middle = luma(pixel(160, 90)), inner_bottom = luma(pixel(160, 28));
        if (c.deep) {
            EXPECT_GT(edge, middle + 10) << "the frame's top edge catches the light";
            EXPECT_GT(inner_top, inner_bottom + 8) << "the body is shaded top to bottom";
        } else {
            // A flat card is one colour all over, so the 2 leaves room for rounding alone.
            EXPECT_NEAR(edge, middle, 2);
            EXPECT_NEAR(inner_top, inner_bottom, 2);
        }
    }
}

TEST_F(RenderTest, ANewSceneIsFirstDrawnAfterItsFirstFrameStep) {
    // The scene is assembled blue and its behaviour makes it red on its first frame: no frame
    // may show it blue, neither in play nor in a screenshot taken as it switches.
    auto scene = [this](Engine& e) {
        SceneObject& c = e.create_object("Canvas");
        c.add<Canvas>().scale_with_screen = false;
        SceneObject* full = element(c, "Full", {0, 0}, {width, height});
        full->get<Image>()->colour = {0, 0, 1, 1};
        full->add<RedOnFirstFrame>();
    };
    engine.register_scene("next", scene);
    element(*canvas, "Old", {0, 0}, {width, height})->get<Image>()->colour = {0, 1, 0, 1};
    draw();
    ASSERT_EQ(pixel(10, 10), glm::ivec4(0, 255, 0, 255));
    engine.load_scene("next");
    // Checks each frame around the switch, whichever of them it falls on. A single blue frame in
    // between would be missed by looking at the last one alone.
    for (int i = 0; i < 3; ++i) {
        draw();
        EXPECT_NE(pixel(10, 10), glm::ivec4(0, 0, 255, 255))
            << "frame " << i << " shows the scene before it started";
    }
    EXPECT_EQ(pixel(10, 10), glm::ivec4(255, 0, 0, 255));

    // Loads the scene again so that it is the screenshot's own single frame that meets the switch.
    engine.load_scene("next");
    TempDir scratch;
    const std::string path = (scratch.path() / "switch_shot.png").string();
    std::string error;
    ASSERT_TRUE(window->screenshot(path, 1, nullptr, error)) << error;
    // Drops the picture held from the last draw(), so that pixel() captures what the screenshot
    // left in the window. Calling draw() here would run another frame and could hide a blue one.
    shot.reset();
    EXPECT_EQ(pixel(10, 10), glm::ivec4(255, 0, 0, 255))
        << "the screenshot waits for the scene's first frame";
}

// An element fades with its playing clip, children and all: what lies under it shows through.
TEST_F(RenderTest, AnElementIsDrawnAsFaintAsItsClipMakesIt) {
    // Larger than the panel that covers it, so it shows through wherever the panel fades. The
    // pixels read below all lie on the panel, which is why no camera is needed.
    SceneObject& under = *element(*canvas, "Under", {0, 0}, {120, 120});
    under.get<Image>()->colour = {0, 0, 1, 1};
    SceneObject& panel = *element(*canvas, "Panel", {0, 0}, {100, 100});
    panel.get<Image>()->colour = {1, 0, 0, 1};
    element(panel, "Inner", {0, 0}, {40, 40})->get<Image>()->colour = {0, 1, 0, 1};
    ClipAnimation& clips = panel.add<ClipAnimation>();
    // Keeps the clip from starting by itself, so that the first picture shows the panel at full
    // strength.
    clips.play_automatically = false;
    clips.add_clip("faint", 1.0f, true);
    // The curve runs from 0.5 at time 0 to 0.5 at time 1, so the strength is one half wherever the
    // clip has got to when a frame is drawn.
    clips.set_look("faint", {}, AnimationCurve::linear(0, 0.5f, 1, 0.5f));
    draw();
    EXPECT_EQ(pixel(70, 70), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(pixel(10, 10), glm::ivec4(0, 255, 0, 255));
    clips.play("faint");
    draw();
    // Half of 255 is 127.5, so red over blue gives about 128 of each.
    EXPECT_NEAR(pixel(70, 70).r, 128, 3) << "the red panel at half strength";
    EXPECT_NEAR(pixel(70, 70).b, 128, 3) << "over the blue";
    EXPECT_NEAR(pixel(10, 10).g, 128, 3) << "and its green child with it";
    // If the child is blended over a panel that is already half faded, a quarter of the blue is
    // left, about 64. The bound sits below that.
    EXPECT_GT(pixel(10, 10).b, 40);
    // Stopping the clip gives the panel its full strength back; the last half-faded look must not
    // stick.
    clips.stop();
    draw();
    EXPECT_EQ(pixel(70, 70), glm::ivec4(255, 0, 0, 255));
}

TEST_F(RenderTest, TheWorldIsDrawnAsThePlayersGraphicsChoiceSaysFromTheNextFrame) {
    camera_at({0, 1.5f, -5});
    // The saved number, then the settings expected from it. The last row saves 7, beyond the three
    // choices, and expects the same as 2.
    const struct {
        int saved;
        int shadow_size;
        float scale;
        bool relief;
    } cases[] = {
        {0, 0, 0.6f, false}, {1, 512, 0.85f, true}, {2, 1024, 1.0f, true}, {7, 1024, 1.0f, true}};
    for (const auto& c : cases) {
        // The choice is changed with the window open, and the frame drawn next must already have
        // taken it up.
        Prefs::set_int("graphics_quality", c.saved);
        draw();
        EXPECT_EQ(window->graphics().shadow_size, c.shadow_size) << c.saved;
        EXPECT_FLOAT_EQ(window->graphics().resolution_scale, c.scale) << c.saved;
        EXPECT_EQ(window->graphics().relief, c.relief) << c.saved;
    }
    Prefs::set_int("graphics_quality", 0);
    draw();
    EXPECT_LT(window->graphics().particles, 0.5f) << "fewer particles on low";
}

// What stands in the sun darkens the ground behind it on medium and high; low draws no map, and
// there its ground is lit as in the open. The open ground looks alike at every choice.
TEST_F(RenderTest, ThePlayersGraphicsChoiceShadesTheGroundBehindWhatStandsInTheSun) {
    SceneObject& cam = camera_at({0, 4, -10});
    cam.transform().look_at({0.5f, 0, -1});
    SceneObject& ground = engine.create_object("Ground");
    // The slab is one unit thick and centred half a unit down, so its top lies at y = 0, where the
    // pillar stands and the two spots are measured.
    ground.transform().set_position({0, -0.5f, 0});
    ground.add<BoxCollider>().size = {60, 1, 60};
    SceneObject& pillar = engine.create_object("Pillar");
    pillar.transform().set_position({0, 1.5f, 0});
    pillar.add<BoxCollider>().size = {1, 3, 1};
    // The sun is toward -x, +y, +z: the pillar's shadow falls toward +x and -z.
    const glm::vec3 shaded_spot = glm::vec3(1.2f, 0, -1.7f);
    // At the same z as the shaded spot but on the side toward the sun, so the pillar's shadow
    // falls away from it.
    const glm::vec3 open_spot = glm::vec3(-2.0f, 0, -1.7f);
    const auto at = [&](glm::vec3 world) {
        // Gives window pixels from the bottom left, the same way up as pixel() counts them.
        const glm::vec3 p = cam.get<Camera>()->world_to_screen_point(world);
        return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // A plain sum of the channels, from 0 to 765, so the 60 asked for below is about 8 percent of
    // the range.
    const auto brightness = [](glm::ivec4 c) { return c.r + c.g + c.b; };
    struct Seen {
        int shaded, open;
    };
    const auto seen = [&](int quality) {
        Prefs::set_int("graphics_quality", quality);
        draw();
        draw(); // the map is drawn every other frame: the second shows it whichever frame it is
        return Seen{brightness(at(shaded_spot)), brightness(at(open_spot))};
    };
    // Low draws no shadow, so its picture is the measure for the other two at both spots.
    const Seen low = seen(0), medium = seen(1), high = seen(2);
    for (const Seen& s : {medium, high}) {
        EXPECT_LT(s.shaded, low.shaded - 60) << "the pillar's shadow on the ground";
        EXPECT_NEAR(s.open, low.open, 12) << "the open ground lit alike";
    }
}

TEST_F(RenderTest, TheGroundsReliefCatchesTheSunWhereTheGraphicsChoiceDrawsIt) {
    // Loaded on the context that the fixture's window made. This test draws through a
    // WorldRenderer of its own and does not call window->frame().
    GlApi gl;
    std::string error;
    ASSERT_TRUE(gl.load(error)) << error;
    ModelLibrary library(game_data_dir() / "models");
    // The first call asks for the model, wait() lets the loading finish, and the second call
    // fetches the result.
    library.get("floor_yard");
    library.wait();
    const GltfModel* floor = library.get("floor_yard");
    ASSERT_TRUE(floor);
    bool has_relief = false;
    for (const ModelMaterial& m : floor->materials)
        has_relief |= m.normal_picture >= 0;
    ASSERT_TRUE(has_relief) << "the yard's ground has a normal map";
    WorldScene scene;
    scene.has_camera = true;
    scene.camera.eye = {0.0f, 1.2f, 0.0f};
    scene.camera.forward = glm::normalize(glm::vec3(0.0f, -1.0f, 1.2f));
    // Forward has no x part, so this cross product is already a unit vector at right angles to it:
    // about (0, 0.77, 0.64), which points upwards.
    scene.camera.up = glm::cross(scene.camera.forward, glm::vec3(1, 0, 0));
    scene.light.sun_direction = {-0.8f, 0.35f, 0.2f}; // low, so bumps throw light and shade
    scene.light.fog_density = 0.0f;
    WorldModel w;
    w.model = floor;
    // Fills in the nodes and joints before the model goes into the scene, because push_back stores
    // a copy and later changes to `w` would not reach it.
    floor->pose({}, w.nodes, w.joints);
    w.world = GltfModel::to_world(glm::mat4(1.0f));
    w.shadow = false;
    scene.models.push_back(w);
    // Draws the scene with a new renderer each time, so nothing carries over from one picture to
    // the next and the relief setting is the one difference between them.
    const auto drawn = [&](bool relief) {
        WorldRenderer r;
        std::string why;
        EXPECT_TRUE(r.init(gl, why)) << why;
        WorldRenderer::Quality q = WorldRenderer::Quality::of(GraphicsQuality::high);
        q.relief = relief;
        r.set_quality(q);
        r.draw(scene, {width, height});
        return Screenshot::capture(gl, {width, height});
    };
    const auto flat = drawn(false);
    const auto bumpy = drawn(true);
    // The same ground, its bumps and hollows lit differently across the picture.
    int changed = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            changed += !near(glm::ivec4(flat->pixel(x, y)), glm::ivec4(bumpy->pixel(x, y)), 6);
    // The window has 57600 pixels, so more than 1152 of them must differ by over 6 in some
    // channel.
    EXPECT_GT(changed, width * height / 50);
    // And still the ground: no pixel far from its flat colour on average.
    long total = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            total += glm::ivec4(flat->pixel(x, y)).g - glm::ivec4(bumpy->pixel(x, y)).g;
    // The differences are summed with their signs, so lit and shaded sides of bumps cancel out.
    // The absolute value is taken of the sum, which leaves just an overall shift in brightness.
    EXPECT_LT(std::abs(total) / (width * height), 20) << "as bright overall";
}

TEST_F(RenderTest, TheRunEndsWhenTheWindowClosesOrTheGameQuits) {
    EXPECT_TRUE(window->frame(1.0f / 60.0f));
    Application::quit();
    EXPECT_FALSE(window->frame(1.0f / 60.0f));
    // The request to quit stays set until it is cleared, so without this the next frame would
    // report the end too, and the SDL_QUIT check would prove nothing.
    Application::reset();
    EXPECT_TRUE(window->frame(1.0f / 60.0f));
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(window->frame(1.0f / 60.0f));
}

TEST_F(RenderTest, ASoldierHitFlashesRedOnTheScreen) {
    SceneObject& cam = camera_at({0, 1.0f, -3.5f});
    SceneObject& soldier = build_soldier(engine, SoldierSettings{});
    // Turns the soldier to face -z, towards the camera.
    soldier.transform().set_rotation(Transform::look_rotation({0, 0, -1}));
    draw();
    // Finds the pixel that shows a point 1.15 up the soldier, and reads that same pixel before and
    // after the hit.
    const glm::vec3 at = cam.get<Camera>()->world_to_screen_point({0, 1.15f, 0});
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    const glm::ivec4 calm = pixel(x, y);
    soldier.get<CharacterDamage>()->ApplyDamage(10.0f);
    draw();
    const glm::ivec4 hit = pixel(x, y);
    // Measures red against green, so that a change which merely brightens or darkens the pixel
    // evenly would not pass for a flash.
    EXPECT_GT(hit.r - hit.g, calm.r - calm.g + 60)
        << "calm " << calm.r << "," << calm.g << " hit " << hit.r << "," << hit.g;
}

TEST_F(RenderTest, AScreenshotRunsTheScriptThenTheFramesAndWritesThePicture) {
    camera_at({0, 1, -5});
    element(*canvas, "Corner", {0, 0}, {40, 40});
    TempDir scratch;
    const std::string path = (scratch.path() / "window_shot.png").string();
    int steps = 0;
    const int64_t before = engine.frame();
    std::string error;
    // The script returns true on its first three calls and false on the fourth. Each true runs a
    // frame before the next call, and the false starts the five closing frames: 3 + 5 = 8.
    ASSERT_TRUE(window->screenshot(
        path, 5, [&] { return ++steps < 4; }, error))
        << error;
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(engine.frame() - before, 3 + 5)
        << "one frame after each step that asked for more, then five";
    const auto back = Picture::load_png(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), width);
    EXPECT_EQ(back->height(), height);
    // This reads the picture itself, whose rows count from the top, so height - 10 is near the
    // bottom, inside the 40-pixel corner element.
    const glm::ivec4 corner(back->pixel(10, height - 10));
    EXPECT_LT(std::max({corner.r, corner.g, corner.b}), 100)
        << "the dark corner image, at the bottom";
    EXPECT_GT(back->pixel(width / 2, 2).b, 150) << "the sky, at the top";
    // A folder that doesn't exist makes the write fail, which must come back as false.
    EXPECT_FALSE(window->screenshot("/nonexistent/dir/shot.png", 1, nullptr, error));
}

} // namespace
} // namespace th::testing
