// The models the menus show, drawn for real through SDL's offscreen driver: a model view's
// turning picture on a card (drawn only while the card is shown), a posed model standing in the
// world playing its clip, the world left undrawn under an opaque full-screen panel, and how finely
// a backdrop behind the menus is drawn. Skipped where no OpenGL context can be made.
#include "desktop_fixture.h"

#include "platform/app/camera.h"
#include "platform/app/posed_model.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/backends/desktop/model_view_renderer.h"
#include "platform/backends/desktop/world_renderer.h"
#include "platform/ui/model_view.h"
#include "platform/ui/picture.h"

#include <cstdlib>
#include <string>

namespace th::testing {
namespace {

constexpr int width = 320;
constexpr int height = 180;

class ModelViewTest : public DesktopTest {
  protected:
    void SetUp() override {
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
        canvas->add<Canvas>().scale_with_screen = false;
    }
    void TearDown() override { window.reset(); }

    /// A model view of `model` over the left half of the screen, on a black card.
    SceneObject& card(const std::string& model, const std::string& hidden = {}) {
        SceneObject& back = *element(*canvas, "Card", {0, 0}, {width / 2.0f, height});
        back.get<Image>()->colour = {0, 0, 0, 1};
        SceneObject& o = engine.create_object("Picture", &back);
        auto& rt = o.add<UiRect>();
        rt.set_anchors({0, 0}, {1, 1});
        rt.size_offset = {0, 0};
        auto& view = o.add<ModelView>();
        view.model = model;
        view.hidden_node = hidden;
        return back;
    }
    /// Draws frames until the models asked for are read, then one more.
    void draw_ready() {
        window->frame(1.0f / 60.0f);
        window->wait_for_models();
        window->frame(1.0f / 60.0f);
        shot = window->capture();
    }
    /// Pixels of the last frame in the left half that are not the card's black.
    int lit_pixels() const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x) {
                const glm::u8vec4 p = shot->pixel(x, y);
                if (p.r + p.g + p.b > 30) ++n;
            }
        return n;
    }
    /// Pixels that differ between `a` and `b` in the left half.
    static int changed(const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x) {
                const glm::ivec4 d =
                    glm::abs(glm::ivec4(a.pixel(x, y)) - glm::ivec4(b.pixel(x, y)));
                if (d.r + d.g + d.b > 30) ++n;
            }
        return n;
    }

    std::unique_ptr<DesktopBackend> window;
    SceneObject* canvas = nullptr;
    std::shared_ptr<const Picture> shot;
};

TEST_F(ModelViewTest, ACardShowsItsWeaponTurningAndOnlyWhileItIsShown) {
    SceneObject& shown = card("weapon_rifle", "hands");
    draw_ready();
    EXPECT_EQ(window->model_views().drawn(), 1);
    const std::shared_ptr<const Picture> first = shot;
    // The weapon fills a good part of its card.
    EXPECT_GT(lit_pixels(), width / 2 * height / 20);

    for (int i = 0; i < 30; ++i)
        window->frame(1.0f / 60.0f);
    shot = window->capture();
    EXPECT_GT(changed(*first, *shot), 200) << "half a second later the weapon has turned";
    EXPECT_GT(lit_pixels(), width / 2 * height / 20);

    // A card not shown draws nothing and keeps no picture.
    shown.set_active(false);
    window->frame(1.0f / 60.0f);
    EXPECT_EQ(window->model_views().drawn(), 0);
    EXPECT_EQ(window->model_views().held(), 0u);
}

TEST_F(ModelViewTest, TheHandsRoundAWeaponAreLeftOutOfItsPicture) {
    SceneObject& with_hands = card("weapon_rifle");
    draw_ready();
    const std::shared_ptr<const Picture> whole = shot;
    with_hands.set_active(false);
    card("weapon_rifle", "hands");
    draw_ready();
    EXPECT_GT(changed(*whole, *shot), 200);
}

TEST_F(ModelViewTest, AViewOfAModelThatCannotBeReadDrawsNothing) {
    card("no_such_model");
    draw_ready();
    EXPECT_EQ(window->model_views().drawn(), 0);
    EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(ModelViewTest, APosedModelStandsInTheWorldPlayingItsClip) {
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    cam.transform().set_position({0, 1.0f, -3.0f});
    SceneObject& soldier = engine.create_object("Soldier");
    auto& posed = soldier.add<PosedModel>();
    posed.model = "soldier_yard";
    posed.clip = "reload";
    soldier.set_active(false);
    draw_ready();
    const std::shared_ptr<const Picture> empty = shot;

    soldier.set_active(true);
    draw_ready();
    const std::shared_ptr<const Picture> standing = shot;
    int differs = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::ivec4 d =
                glm::abs(glm::ivec4(empty->pixel(x, y)) - glm::ivec4(standing->pixel(x, y)));
            if (d.r + d.g + d.b > 30) ++differs;
        }
    EXPECT_GT(differs, width * height / 40) << "the soldier stands in front of the camera";

    // His clip moves him from one frame to the next.
    for (int i = 0; i < 20; ++i)
        window->frame(1.0f / 60.0f);
    shot = window->capture();
    int moved = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::ivec4 d =
                glm::abs(glm::ivec4(standing->pixel(x, y)) - glm::ivec4(shot->pixel(x, y)));
            if (d.r + d.g + d.b > 30) ++moved;
        }
    EXPECT_GT(moved, 20);
}

TEST_F(ModelViewTest, AnOpaquePanelOverTheWholeScreenLeavesTheWorldUndrawn) {
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    SceneObject& panel = *element(*canvas, "Panel", {0, 0}, {width, height});
    Image& backdrop = *panel.get<Image>();
    const struct {
        glm::vec4 colour;
        glm::vec2 size;
        bool hidden;
    } cases[] = {
        {{0.1f, 0.1f, 0.1f, 1.0f}, {width, height}, true},
        {{0.1f, 0.1f, 0.1f, 0.35f}, {width, height}, false},
        {{0.1f, 0.1f, 0.1f, 1.0f}, {width - 20, height}, false},
    };
    for (const auto& c : cases) {
        backdrop.colour = c.colour;
        panel.get<UiRect>()->size_offset = c.size;
        window->frame(1.0f / 60.0f);
        EXPECT_EQ(window->world_hidden(), c.hidden) << c.colour.a << " " << c.size.x;
        // Under a covering panel the screen shows the panel alone.
        const glm::u8vec4 p = window->capture()->pixel(width / 2, height / 2);
        if (c.hidden) EXPECT_NEAR(p.r, 26, 2);
    }
}

TEST(BackdropQuality, BehindTheMenusTheWorldIsDrawnAtLowsResolutionWithMediumsShadowsAtMost) {
    using Quality = WorldRenderer::Quality;
    const Quality low = Quality::of(GraphicsQuality::low);
    const Quality medium = Quality::of(GraphicsQuality::medium);
    const struct {
        GraphicsQuality choice;
        int shadow_size;
        int shadow_taps;
    } cases[] = {
        {GraphicsQuality::low, low.shadow_size, low.shadow_taps},
        {GraphicsQuality::medium, medium.shadow_size, medium.shadow_taps},
        {GraphicsQuality::high, medium.shadow_size, medium.shadow_taps},
    };
    for (const auto& c : cases) {
        const Quality q = Quality::behind_menus(Quality::of(c.choice));
        EXPECT_EQ(q.shadow_size, c.shadow_size) << static_cast<int>(c.choice);
        EXPECT_EQ(q.shadow_taps, c.shadow_taps) << static_cast<int>(c.choice);
        EXPECT_FLOAT_EQ(q.resolution_scale, low.resolution_scale) << static_cast<int>(c.choice);
        EXPECT_FLOAT_EQ(q.particles, low.particles) << static_cast<int>(c.choice);
    }
}

} // namespace
} // namespace th::testing
