// Which texts the scene builders translate: words of any script are, digits and signs are not.
#include "localisation/langauge_changer_ui_text.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/ui_builder.h"

#include <gtest/gtest.h>

namespace th {
namespace {

// Checks the rule on plain strings first, then its effect: a text with words gets the component
// that translates it, and a text without words does not.
TEST(UiBuilder, WordsOfAnyScriptAreTranslatedDigitsAndSignsAreNot) {
    // One letter is enough, so "II" and "3 × X" count as words. The times sign and the arrow lie
    // outside ASCII just as the accented letters do, so a test for high bytes alone could not tell
    // them apart.
    const struct {
        const char* text;
        bool words;
    } cases[] = {{"PLAY", true},
                 {"été", true},
                 {"\xd8\xa7\xd9\x84\xd8\xb9\xd8\xa8", true},
                 {"II", true},
                 {"+100", false},
                 {"00:00", false},
                 {"\xc3\x97", false} /* times sign */,
                 {"\xe2\x86\x92", false} /* arrow */,
                 {"", false},
                 {"< >", false},
                 {"\xf0\x9f\x8e\xaf", false} /* pictograph */,
                 {"3 \xc3\x97 X", true}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::has_words(c.text), c.words) << c.text;

    Engine engine;
    // The backend holds on to the engine, so the engine is declared first and destroyed last.
    HeadlessBackend backend(engine);
    SceneObject& canvas = ui::canvas(engine, "Canvas");
    Button& play = ui::button(engine, canvas, "Play", "PLAY", {0.5f, 0.5f}, {0, 0}, {200, 80});
    Button& next = ui::button(engine, canvas, "Next", ">", {0.5f, 0.5f}, {0, 100}, {80, 80});
    // A button carries its text on a child named "Text", so the translating component is looked
    // for there. Captions and labels below carry it on their own object.
    EXPECT_NE(play.object().child("Text")->get<Langauge_Changer_UI_Text>(), nullptr);
    EXPECT_EQ(next.object().child("Text")->get<Langauge_Changer_UI_Text>(), nullptr);
    EXPECT_NE(ui::caption(ui::fill(engine, canvas, "Title"), "TITLE", 40)
                  .object()
                  .get<Langauge_Changer_UI_Text>(),
              nullptr);
    EXPECT_EQ(ui::label(ui::fill(engine, canvas, "Count"), "12", 40)
                  .object()
                  .get<Langauge_Changer_UI_Text>(),
              nullptr);
}

} // namespace
} // namespace th
