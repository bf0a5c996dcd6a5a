// Rectangle layout (anchors, pivot, sizes, scale, nesting), canvas scaling to the screen, and
// which element a point hits.
#include "engine_fixture.h"

#include "platform/animation/clip_animation.h"
#include "platform/app/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace th::testing {
namespace {

// Checks where rectangles land on the screen, how a canvas scales them and which element a point
// hits. The fixture makes one canvas with an 800 x 600 reference and helpers that hang elements on
// it; a test sets anchors, pivot, position and size, then asks an element for its frame or lays
// out the whole tree. Coordinates run from the bottom-left corner with y upwards. Tests about
// placement alone turn canvas scaling off, so that one canvas unit is one pixel.
class UiLayoutTest : public EngineTest {
  protected:
    UiLayoutTest() {
        canvas_object = &engine.create_object("Canvas");
        canvas = &canvas_object->add<Canvas>();
        canvas->reference_resolution = {800, 600};
    }
    // Without a parent the element goes straight onto the canvas. Anchors and pivot are left at
    // their defaults for the caller to set.
    UiRect& element(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = engine.create_object(name, parent ? parent : canvas_object);
        return o.add<UiRect>();
    }
    Image& image(const std::string& name, glm::vec2 at, glm::vec2 size,
                 SceneObject* parent = nullptr) {
        UiRect& rt = element(name, parent);
        // With anchors and pivot at zero, the position is the lower left corner measured from the
        // parent's, and the size offset is the plain size.
        rt.set_anchors({0, 0}, {0, 0});
        rt.pivot = {0, 0};
        rt.anchored_position = at;
        rt.size_offset = size;
        return rt.object().add<Image>();
    }
    SceneObject* canvas_object = nullptr;
    Canvas* canvas = nullptr;
};

// Compares with a small tolerance, as scaled edges come out of float arithmetic; the label tells
// which case failed.
void expect_rect(const ScreenRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

// The size is the span between the anchors plus the size offset, and the pivot point is the same
// fraction of that span plus the position. For "inset, top pivot" the size is 800 - 100 by 600 -
// 100 = 700 x 500 and the pivot point (0 + 5, 600 - 5) = (5, 595). With the pivot at the top left
// the rectangle runs from (5, 95) to (705, 595).
TEST_F(UiLayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchor_min, anchor_max, pivot, position, size;
        // The expected corners in pixels on an 800 x 600 screen.
        glm::vec2 min, max;
    };
    // clang-format off
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {350, 275}, {450, 325}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, {755, 555}, {795, 595}},
        {"foot pivot", {.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {100, 50}, {300, 300}, {400, 350}},
        {"inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {10, 10}, {790, 590}},
        {"across, up", {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 100}, {0, 30}, {0, 385}, {800, 415}},
        {"inset, top pivot", {0, 0}, {1, 1}, {0, 1}, {5, -5}, {-100, -100}, {5, 95}, {705, 595}},
    };
    // clang-format on
    canvas->scale_with_screen = false;
    // Elements of earlier cases stay on the canvas; siblings do not push each other about, so they
    // do not disturb the next case.
    for (const Case& c : cases) {
        UiRect& rt = element(c.what);
        rt.set_anchors(c.anchor_min, c.anchor_max);
        rt.pivot = c.pivot;
        rt.anchored_position = c.position;
        rt.size_offset = c.size;
        expect_rect(rt.frame({800, 600}).screen_rect(), c.min, c.max, c.what);
    }
}

TEST_F(UiLayoutTest, TheCanvasScalesItsReferenceResolutionToTheScreen) {
    struct Case {
        glm::vec2 screen;
        float match_height;
        float factor;
    };
    // clang-format off
    const Case cases[] = {
        {{800, 600}, 0.0f, 1.0f},   {{1600, 1200}, 0.0f, 2.0f},       {{1600, 600}, 0.0f, 2.0f},
        {{1600, 600}, 1.0f, 1.0f},  {{1600, 600}, 0.5f, 1.41421356f}, {{400, 1200}, 0.5f, 1.0f},
        {{1280, 720}, 1.0f, 1.2f},
    };
    // clang-format on
    for (const Case& c : cases) {
        canvas->match_height = c.match_height;
        // The ratios of width and height are blended as powers and not averaged. 1600 x 600 has
        // the ratios 2 and 1, and half way gives the root of 2 * 1 = 1.414, where a plain average
        // would give 1.5. For 400 x 1200 the ratios 0.5 and 2 cancel out to 1.
        EXPECT_NEAR(canvas->scale_factor(c.screen), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match_height;
    }
    // With scaling off the factor is the constant one, whatever the screen and the reference are.
    canvas->scale_with_screen = false;
    canvas->constant_scale = 1.5f;
    EXPECT_EQ(canvas->scale_factor({1600, 1200}), 1.5f);

    // A layout for 800 x 600 shown on 1600 x 1200 covers the same share of the screen.
    canvas->scale_with_screen = true;
    canvas->match_height = 0.0f;
    UiRect& corner = element("corner");
    corner.set_anchors({0, 0}, {0, 0});
    corner.pivot = {0, 0};
    corner.anchored_position = {10, 20};
    corner.size_offset = {100, 50};
    // At factor 2 both position and size double: (10, 20) becomes (20, 40), and 100 x 50 becomes
    // 200 x 100, which ends at (220, 140).
    expect_rect(corner.frame({1600, 1200}).screen_rect(), {20, 40}, {220, 140}, "scaled corner");
    UiRect& right = element("right");
    right.set_anchors({1, 0.5f}, {1, 0.5f});
    right.pivot = {1, 0.5f};
    right.size_offset = {100, 100};
    // The anchor is the middle of the right edge, (1600, 600). The 200 x 200 pixel square ends
    // there in x and is centred on it in y, hence 500 to 700.
    expect_rect(right.frame({1600, 1200}).screen_rect(), {1400, 500}, {1600, 700}, "right edge");
}

TEST_F(UiLayoutTest, ChildrenLayOutInTheirParentAndFollowItsScale) {
    canvas->scale_with_screen = false;
    UiRect& panel = element("panel");
    panel.set_anchors({0, 0}, {1, 1});
    panel.size_offset = {-200, -200}; // (100, 100) to (700, 500)
    UiRect& badge = element("badge", &panel.object());
    badge.set_anchors({1, 1}, {1, 1});
    badge.pivot = {1, 1};
    badge.size_offset = {60, 40};
    // The badge hangs by its top right corner from the panel's, at (700, 500), and reaches 60 left
    // and 40 down.
    expect_rect(badge.frame({800, 600}).screen_rect(), {640, 460}, {700, 500},
                "badge in the panel's corner");

    // Doubling the panel's scale grows it about its pivot (the screen's centre), badge and all.
    panel.object().transform().set_local_scale({2, 2, 1});
    // The panel's half size of 300 x 200 doubles to 600 x 400 around (400, 300). The badge keeps
    // its corner at the panel's new one, (1000, 700), and doubles to 120 x 80.
    expect_rect(panel.frame({800, 600}).screen_rect(), {-200, -100}, {1000, 700}, "scaled panel");
    expect_rect(badge.frame({800, 600}).screen_rect(), {880, 620}, {1000, 700},
                "badge of the scaled panel");

    // An object without a rectangle passes its parent's rectangle on.
    panel.object().transform().set_local_scale({1, 1, 1});
    // This object has no rectangle of its own, so inner must start from the panel's corner at
    // (100, 100).
    SceneObject& group = engine.create_object("group", &panel.object());
    UiRect& inner = element("inner", &group);
    inner.set_anchors({0, 0}, {0, 0});
    inner.pivot = {0, 0};
    inner.size_offset = {10, 10};
    expect_rect(inner.frame({800, 600}).screen_rect(), {100, 100}, {110, 110},
                "through a plain object");
}

TEST_F(UiLayoutTest, AnElementDeepInATreeIsPlacedThroughEveryParent) {
    canvas->scale_with_screen = false;
    // Nested rectangles, each 3 units right and 2 down of its parent's corner; some levels are
    // plain objects that pass their parent's rectangle on.
    for (const int depth : {1, 15, 16, 17, 40}) {
        SceneObject* parent = canvas_object;
        int placed = 0;
        for (int level = 0; level < depth; ++level) {
            // Makes levels 3, 10, 17 and so on plain. They add no offset, so only the others count
            // in placed.
            if (level % 7 == 3) {
                parent = &engine.create_object("plain", parent);
                continue;
            }
            UiRect& r = element("nested", parent);
            r.set_anchors({0, 0}, {0, 0});
            r.pivot = {0, 0};
            r.anchored_position = {3, 2};
            r.size_offset = {500, 500};
            parent = &r.object();
            ++placed;
        }
        // The last level has a rectangle at every depth in the list: the last levels are 0, 14,
        // 15, 16 and 39, and none of them leaves 3 when divided by 7.
        const UiRect* leaf = parent->get<UiRect>();
        ASSERT_NE(leaf, nullptr) << depth;
        // At depth 40 six levels are plain and 34 are placed, so the corner is expected at (102,
        // 68).
        const glm::vec2 at(3.0f * placed, 2.0f * placed);
        expect_rect(leaf->frame({800, 600}).screen_rect(), at, at + glm::vec2(500, 500),
                    std::to_string(depth) + " levels deep");
        // Removes the whole tree by its topmost object and runs a frame, so that the canvas's
        // first child is the new tree's top in the next round.
        engine.destroy(*canvas_object->children().front());
        backend.frame();
    }
}

// A clip's look: the element grows about its pivot and fades with its children while the clip
// plays, a cross-fade blends one clip's look into the next, and at rest it is as it was.
TEST_F(UiLayoutTest, APlayingClipScalesAndFadesItsElementWithItsChildren) {
    canvas->scale_with_screen = false;
    UiRect& panel = element("panel");
    panel.set_anchors({0, 0}, {1, 1});
    panel.size_offset = {-200, -200}; // (100, 100) to (700, 500), about the screen's centre
    panel.object().add<Image>();
    UiRect& badge = element("badge", &panel.object());
    badge.set_anchors({1, 1}, {1, 1});
    badge.pivot = {1, 1};
    badge.size_offset = {60, 40};
    ClipAnimation& clips = panel.object().add<ClipAnimation>();
    // Nothing may play before the test says so, or the look at rest could not be checked first.
    clips.play_automatically = false;
    clips.add_clip("turn", 1.0f);
    // The first curve is the scale, from 0.5 to 1, and the second the opacity, from 0 to 1, both
    // over the clip's one second.
    clips.set_look("turn", AnimationCurve::linear(0, 0.5f, 1, 1),
                   AnimationCurve::linear(0, 0, 1, 1));
    clips.add_clip("dim", 1.0f, true);
    // An empty scale curve leaves the size alone, while the opacity is held at 0.2 throughout.
    clips.set_look("dim", {}, AnimationCurve::linear(0, 0.2f, 1, 0.2f));
    // Lays the tree out again on each call, so it sees the clip's present state. A missing element
    // fails the test and yields an empty node, which lets the remaining checks run.
    auto node = [&](const UiRect& r) {
        for (const UiNode& n : UiLayout::lay_out({800, 600}))
            if (n.object == &r.object()) return n;
        ADD_FAILURE() << r.object().name() << " is not laid out";
        return UiNode{};
    };
    // The panel's half size of 300 x 200 is scaled about its centre (400, 300): a scale of 0.75
    // gives 225 x 150, so the corners are (175, 150) and (625, 450).
    auto expect_look = [&](float scale, float alpha, const std::string& what) {
        SCOPED_TRACE(what);
        expect_rect(node(panel).frame.screen_rect(),
                    glm::vec2(400, 300) - glm::vec2(300, 200) * scale,
                    glm::vec2(400, 300) + glm::vec2(300, 200) * scale, "panel");
        EXPECT_NEAR(node(panel).opacity, alpha, 1e-3f);
        EXPECT_NEAR(node(badge).opacity, alpha, 1e-3f) << "the badge fades with its panel";
    };
    expect_look(1.0f, 1.0f, "at rest");
    clips.play("turn");
    // 30 frames are half of the clip's second: the scale is half way from 0.5 to 1, and the
    // opacity half way from 0 to 1.
    backend.frames(30);
    expect_look(0.75f, 0.5f, "half way through the turn");
    // The fade takes 30 frames, so the 15 run next leave it half done. The turn plays on meanwhile
    // and reaches 45 frames, or 0.75 s.
    clips.cross_fade("dim", 0.5f);
    backend.frames(15);
    // The turn at 0.75 (scale 0.875, alpha 0.75) weighs as much as the dim clip (1, 0.2).
    expect_look(0.9375f, 0.475f, "half way through the cross-fade");
    backend.frames(30);
    expect_look(1.0f, 0.2f, "the dim clip alone");
    clips.stop();
    // No frame is run after the stop: the next layout must already show the element at rest.
    expect_look(1.0f, 1.0f, "stopped");
    clips.play("turn");
    // 61 frames take the one-second clip past its end.
    backend.frames(61);
    expect_look(1.0f, 1.0f, "a finished clip leaves the element at rest");
}

TEST_F(UiLayoutTest, SettingThePositionMovesThePivotPointOnTheScreen) {
    // Here the positions come from the shared screen size and not from a size passed in, so it has
    // to be set first and reset at the end for later tests.
    Screen::set_size(1600, 1200); // canvas factor 2
    UiRect& panel = element("panel");
    panel.set_anchors({0, 0}, {1, 1});
    panel.size_offset = {0, 0};
    UiRect& knob = element("knob", &panel.object());
    knob.size_offset = {20, 20};
    EXPECT_EQ(knob.position(), glm::vec2(800, 600));
    knob.set_position({900, 500});
    // The move is 100 pixels right and 100 down, which at factor 2 is 50 canvas units each way.
    EXPECT_EQ(knob.anchored_position, glm::vec2(50, -50))
        << "canvas units are half a pixel's worth";
    EXPECT_EQ(knob.position(), glm::vec2(900, 500));
    Screen::reset();
}

TEST_F(UiLayoutTest, APointHitsTheTopMostTargetThatIsShownAndEnabled) {
    canvas->scale_with_screen = false;
    Image& back = image("back", {0, 0}, {400, 400});
    Image& front = image("front", {100, 100}, {100, 100});
    // Made after front, yet it lies below it: a child goes with its parent, and back comes before
    // front.
    image("child_of_back", {50, 50}, {100, 100}, &back.object());
    const glm::vec2 screen(800, 600);

    struct Probe {
        glm::vec2 at;
        const char* expect;
    };
    auto check = [&](const std::vector<Probe>& probes, const std::string& when) {
        // Laid out anew for each check, because the steps between checks change flags, activity
        // and canvas order.
        const auto nodes = UiLayout::lay_out(screen);
        for (const Probe& p : probes) {
            SceneObject* hit = UiLayout::hit(nodes, p.at);
            EXPECT_EQ(hit ? hit->name() : "nothing", p.expect)
                << when << " at " << p.at.x << "," << p.at.y;
        }
    };
    // Later siblings lie over earlier ones; children over their parents.
    check({{{120, 120}, "front"},
           {{60, 60}, "child_of_back"},
           {{10, 10}, "back"},
           {{500, 500}, "nothing"}},
          "all shown");

    // The point (120, 120) lies in front, child_of_back and back alike, so whenever front drops
    // out the next one down must answer.
    front.pointer_target = false;
    check({{{120, 120}, "child_of_back"}}, "front lets pointers through");
    front.pointer_target = true;
    front.enabled = false;
    check({{{120, 120}, "child_of_back"}}, "front disabled");
    front.enabled = true;
    front.object().set_active(false);
    check({{{120, 120}, "child_of_back"}}, "front hidden");
    front.object().set_active(true);

    // A label is no pointer target unless asked.
    SceneObject& label_object = engine.create_object("label", &front.object());
    UiRect& label_rect = label_object.add<UiRect>();
    label_rect.set_anchors({0, 0}, {1, 1});
    label_rect.size_offset = {0, 0};
    label_object.add<TextLabel>();
    // The label fills front and lies over it, but the point goes through to front.
    check({{{120, 120}, "front"}}, "label over front");

    // A canvas of a higher order lies over the first one, whatever the order they were made in.
    SceneObject& overlay_object = engine.create_object("Overlay");
    Canvas& overlay = overlay_object.add<Canvas>();
    overlay.scale_with_screen = false;
    overlay.sort_order = 5;
    SceneObject& cover = engine.create_object("cover", &overlay_object);
    UiRect& cover_rect = cover.add<UiRect>();
    // Covers the left half of the screen, x from 0 to 400. The probe at (500, 10) is past it, and
    // past back as well, so it hits nothing.
    cover_rect.set_anchors({0, 0}, {0.5f, 1});
    cover_rect.size_offset = {0, 0};
    cover.add<Image>();
    check({{{120, 120}, "cover"}, {{500, 10}, "nothing"}}, "overlay on top");
    // 9 beats the overlay's 5, so the first canvas and all on it move above the cover.
    canvas->sort_order = 9;
    check({{{120, 120}, "front"}}, "first canvas raised");
    canvas->sort_order = 0;
    // The first canvas is back at 0, below the overlay's 5, so front can answer only because a
    // disabled canvas takes its elements out of the running.
    overlay.enabled = false;
    check({{{120, 120}, "front"}}, "overlay disabled");
}

} // namespace
} // namespace th::testing
