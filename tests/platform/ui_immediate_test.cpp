// The immediate-mode layer: what a frame asks for becomes pooled, named elements scaled from the
// design size, taps are answered once, later calls lie on top, and what a frame leaves out hides.
#include "engine_fixture.h"

#include "platform/app/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_ui.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace th::testing {
namespace {

// Drives the immediate-mode layer as a game would: a hook on a behaviour opens the layer each
// frame, runs the test's draw function and closes the layer again. A test puts its calls in draw,
// runs a frame, then looks the resulting elements up by path under the owner. A tap made between
// frames is reported by the button call of the next one. The screen size is shared state, set for
// each test and reset after it.
class ImmediateUiTest : public EngineTest {
  protected:
    ImmediateUiTest() : owner(engine.create_object("Owner")), drawer(owner.add<Recorder>()) {
        Screen::set_size(1280, 720);
        drawer.on_frame_do = [this](Recorder&) {
            ui.begin(owner);
            // An empty draw still leaves begin and end running, which is how a frame that asks for
            // nothing is tested.
            if (draw) draw();
            ui.end();
        };
    }
    ~ImmediateUiTest() override { Screen::reset(); }
    SceneObject* at(const char* path) const { return owner.find_path(path); }
    // Gives null when there is no element at the path; an element that is found is expected to
    // have a child named "Text".
    const TextLabel* text_of(const char* path) const {
        SceneObject* o = at(path);
        return o ? o->child("Text")->get<TextLabel>() : nullptr;
    }

    // The order matters: drawer is added to owner in the initialiser list, and members are built
    // in the order they are declared.
    SceneObject& owner;
    Recorder& drawer;
    ImmediateUi ui{"Store"};
    std::function<void()> draw;
};

TEST_F(ImmediateUiTest, CallsBecomeNamedElementsScaledFromTheDesignToTheScreen) {
    draw = [this] {
        ui.box("Back", {0, 0, 1280, 800}, {0, 0, 0, 1});
        ui.label("Coins", {100, 50, 200, 100}, "700", {40});
    };
    backend.frame();
    ASSERT_NE(at("Store/Coins"), nullptr);
    // 1280 x 800 on 1280 x 720: the width as it is, the height by 0.9, from the top down.
    const ScreenRect r = at("Store/Coins")->get<UiRect>()->screen_rect();
    EXPECT_FLOAT_EQ(r.min.x, 100.0f);
    EXPECT_FLOAT_EQ(r.max.x, 300.0f);
    // Screen y grows upwards while design y grows downwards. The lower edge is 50 + 100 = 150
    // below the top, so it lands at 650 * 0.9 = 585, and the upper edge at 750 * 0.9 = 675.
    EXPECT_FLOAT_EQ(r.min.y, (800.0f - 150.0f) * 0.9f);
    EXPECT_FLOAT_EQ(r.max.y, (800.0f - 50.0f) * 0.9f);
    EXPECT_EQ(text_of("Store/Coins")->text, "700");
    // 40 * 0.9 = 36: the font follows the height here, as the width's scale is 1.
    EXPECT_EQ(text_of("Store/Coins")->font_size, 36);
    const ScreenRect whole = at("Store/Back")->get<UiRect>()->screen_rect();
    EXPECT_EQ(whole.size(), glm::vec2(1280.0f, 720.0f));

    Screen::set_size(640, 400);
    backend.frame();
    EXPECT_EQ(at("Store/Back")->get<UiRect>()->screen_rect().size(), glm::vec2(640.0f, 400.0f))
        << "a new screen";
}

TEST_F(ImmediateUiTest, ATapIsAnsweredOnceAndOnlyToTheButtonItWasMadeOn) {
    std::vector<std::string> tapped;
    std::string id = "BuyButton";
    // Captures id by reference, so the test can change which button the same call asks for between
    // two frames.
    draw = [&] {
        if (ui.button(id, {10, 10, 100, 50}, "BUY", {1, 1, 1, 1})) tapped.push_back(id);
    };
    backend.frame();
    SceneObject* button = at("Store/BuyButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->get<Button>()->click());
    // The first of these frames reports the tap and uses it up; the other two must add nothing.
    backend.frames(3);
    EXPECT_EQ(tapped, std::vector<std::string>{"BuyButton"});
    // The same place says another button now: a tap it never had is not its own.
    button->get<Button>()->click();
    id = "OkButton";
    backend.frame();
    EXPECT_EQ(at("Store/OkButton"), button)
        << "the pooled element is used again under the new name";
    EXPECT_EQ(at("Store/BuyButton"), nullptr);
    EXPECT_EQ(tapped, std::vector<std::string>{"BuyButton"});
    // This time the name stays the same from the tap to the next frame, so the tap is reported.
    button->get<Button>()->click();
    backend.frame();
    EXPECT_EQ(tapped, (std::vector<std::string>{"BuyButton", "OkButton"}));
}

TEST_F(ImmediateUiTest, LaterCallsLieOnTopAndWhatAFrameLeavesOutHides) {
    bool cover = false;
    draw = [&] {
        ui.button("BuyButton", {100, 100, 200, 100}, "BUY", {1, 1, 1, 1});
        if (cover) ui.box("Shade", {0, 0, 1280, 800}, {0, 0, 0, 0.5f});
    };
    backend.frame();
    SceneObject* buy = at("Store/BuyButton");
    const glm::vec2 centre = buy->get<UiRect>()->screen_rect().centre();
    // Hits are taken from a fresh layout each time, since a frame may have changed what is shown
    // and in which order.
    EXPECT_EQ(UiLayout::hit(UiLayout::lay_out(), centre), buy);
    cover = true;
    backend.frame();
    EXPECT_EQ(UiLayout::hit(UiLayout::lay_out(), centre), at("Store/Shade"))
        << "the shade covers the button";
    EXPECT_TRUE(at("Store/Shade")->get<Image>()->see_through) << "and lets what it covers show";
    EXPECT_FALSE(at("Store/BuyButton")->get<Image>()->see_through);
    // Counts what the last frame asked for: the button and the shade.
    EXPECT_EQ(ui.shown(), 2u);
    cover = false;
    backend.frame();
    // An element left out is switched off but stays in the pool, so it can still be found by its
    // path.
    EXPECT_FALSE(at("Store/Shade")->active_self());
    EXPECT_EQ(UiLayout::hit(UiLayout::lay_out(), centre), buy);
    EXPECT_EQ(at("Store/BuyButton"), buy) << "the same element from frame to frame";
    draw = nullptr;
    // begin and end run with nothing between them, and the root goes dark along with its elements.
    backend.frame();
    EXPECT_FALSE(ui.root()->active_self()) << "nothing asked for: the layer is hidden";
    EXPECT_EQ(UiLayout::hit(UiLayout::lay_out(), centre), nullptr);
}

TEST_F(ImmediateUiTest, WordsArePassedThroughTheTranslationAndNumbersAreNot) {
    std::string language = "de";
    ui.translate = [&](const std::string& key) { return language + ":" + key; };
    draw = [&] {
        ui.caption("Title", {0, 0, 100, 50}, "STORE");
        ui.label("Price", {0, 50, 100, 50}, "250");
        ui.button("BuyButton", {0, 100, 100, 50}, "BUY", {1, 1, 1, 1});
        // The closing false turns translation off for this button; the caption and the other
        // button go through it by default, and a label does not.
        ui.button("Amount", {0, 150, 100, 50}, "x3", {1, 1, 1, 1}, {}, false);
    };
    backend.frame();
    EXPECT_EQ(text_of("Store/Title")->text, "de:STORE");
    EXPECT_EQ(text_of("Store/Price")->text, "250");
    EXPECT_EQ(text_of("Store/BuyButton")->text, "de:BUY");
    EXPECT_EQ(text_of("Store/Amount")->text, "x3");
    // The text is translated anew on each frame's call, so changing the language needs no other
    // step.
    language = "fr";
    backend.frame();
    EXPECT_EQ(text_of("Store/Title")->text, "fr:STORE") << "a new language shows on the next frame";
}

} // namespace
} // namespace th::testing
