// The words of the screens drawn in immediate mode (the classic stores, the armoury's test
// screen) in every shipped language: each is in the string tables (a development run shows
// "Undefined" for a key that is not) and fits its label in the window's font.
#include "app/scene_registry.h"
#include "economy/store.h"
#include "economy/store1.h"
#include "localisation/language_changer_manager.h"
#include "platform/app/application.h"
#include "platform/backends/desktop/text_cache.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/time.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "scenes/language_data.h"

#include <SDL_ttf.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace th {
namespace {

// Opens the shops and the weapon screen without a window, switches through each language and
// checks every word shown. The fixture installs an in-memory preference store and a headless
// backend; for each language the test stores the number, tells the language manager and runs a
// frame. labels_below then copies each visible label into a Shown record, and SDL_ttf measures
// that record against its box. Misfits are gathered in one string, so a single run lists them all.
struct Shown {
    std::string path;
    std::string text;
    // Font size the label asks for; the measuring uses whatever TextCache::fitting_size returns
    // for it.
    int pixels = 0;
    glm::vec2 box{0.0f};
};

// Walks depth first. An inactive object cuts off its whole subtree, while an object with no text
// or no UiRect adds nothing but still has its children visited.
void labels_below(SceneObject& o, const std::string& path, std::vector<Shown>& out) {
    if (!o.active_in_hierarchy()) return;
    if (const TextLabel* t = o.get<TextLabel>(); t && !t->text.empty())
        if (const UiRect* r = o.get<UiRect>()) {
            // The fixed 1280 by 720 canvas keeps the boxes the same on every machine.
            const UiFrame f = r->frame({1280.0f, 720.0f});
            out.push_back({path, t->text, t->font_size, f.screen_rect().size()});
        }
    for (const auto& c : o.children())
        labels_below(*c, path + "/" + c->name(), out);
}

class DrawnWordsTest : public ::testing::Test {
  protected:
    // Prefs receives a bare pointer, so `saved` has to own the store for as long as it is
    // installed. The development build matters: otherwise a missing key would be shown as itself
    // and slip past the undefined_text comparison.
    DrawnWordsTest() : saved(PrefStore::in_memory()), backend(engine) {
        Prefs::install(saved.get());
        Application::set_development_build(true);
        Language_Changer_Manager::reset();
        Time::set_scale(1.0f);
    }
    // The body runs before the members are destroyed, so Prefs lets go of the store while it still
    // exists.
    ~DrawnWordsTest() override {
        Language_Changer_Manager::reset();
        Application::reset();
        Time::set_scale(1.0f);
        Prefs::install(nullptr);
    }
    std::unique_ptr<PrefStore> saved;
    Engine engine;
    HeadlessBackend backend;
};

TEST_F(DrawnWordsTest, EveryWordIsTranslatedAndFitsInEveryLanguage) {
    register_game_scenes(engine);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::map<int, TTF_Font*> fonts;
    auto font = [&](int pixels) {
        // A new size starts as a null entry, so the font is opened on first use and reused
        // afterwards.
        auto& f = fonts[pixels];
        if (!f) f = TTF_OpenFont(TextCache::default_font, pixels);
        return f;
    };
    ASSERT_NE(font(24), nullptr) << TTF_GetError();
    const size_t languages = game_languages().size();
    // A short or empty language list would let the loops below pass with little or nothing
    // checked.
    ASSERT_GE(languages, 7u);
    std::string problems;
    int measured = 0;
    for (const char* scene : {"1", "test_weapon_selection"}) {
        engine.start_scene(scene);
        backend.frame();
        for (store* s : engine.find_objects_of_type<store>()) {
            s->open_store();
            // The prompt is switched on with the store so that its words can be measured too.
            s->show_not_enough_propmt = true;
        }
        for (store1* s : engine.find_objects_of_type<store1>()) {
            s->open_store();
            s->show_not_enough_propmt = true;
        }
        for (size_t n = 0; n < languages; ++n) {
            // The number goes in before the manager is told, because the reload reads the stored
            // value.
            Prefs::set_int("language_selected", static_cast<int>(n));
            ASSERT_NE(Language_Changer_Manager::Instance(), nullptr);
            Language_Changer_Manager::Instance()->language_has_been_changed();
            backend.frame();
            std::vector<Shown> shown;
            // The roots belong to different scenes, so a path that is not found is skipped; the
            // count at the end catches a run that found too little.
            for (const char* root :
                 {"GameManager/store", "GameManager/store1", "TestScreen/Buttons"})
                if (SceneObject* o = engine.find_path(root)) labels_below(*o, root, shown);
            const bool arabic =
                static_cast<int>(n) == Language_Changer_Manager::arabic_language_number;
            for (const Shown& l : shown) {
                ++measured;
                if (l.text == Language_Changer_Manager::undefined_text)
                    problems += fmt::format("\n  language {}: {} has no translation", n, l.path);
                // Rounded down so that a box 120.7 wide offers 120 whole pixels.
                const int width = static_cast<int>(std::floor(l.box.x));
                const int pixels = TextCache::fitting_size(font(l.pixels), l.text, l.pixels, width);
                // Finds the widest single word, since wrapping at spaces cannot make one word
                // narrower. For "Buy now" the pieces are 0 to 3 and 4 to 7; start then becomes 8,
                // past the length, and the loop ends.
                int widest = 0;
                size_t start = 0;
                while (start <= l.text.size()) {
                    const size_t end = std::min(l.text.find(' ', start), l.text.size());
                    int w = 0, h = 0;
                    if (end > start)
                        TTF_SizeUTF8(font(pixels), l.text.substr(start, end - start).c_str(), &w,
                                     &h);
                    widest = std::max(widest, w);
                    start = end + 1;
                }
                // The lower limit of 1 comes before the unsigned cast, where a negative width
                // would turn into a huge one.
                SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
                    font(pixels), l.text.c_str(), {255, 255, 255, 255},
                    static_cast<Uint32>(std::max(1, width)));
                const int height = s ? s->h : 0;
                // Whole lines by integer division: a surface 60 high with a line skip of 28 counts
                // as 2.
                const int lines = s ? s->h / std::max(1, TTF_FontLineSkip(font(pixels))) : 0;
                if (s) SDL_FreeSurface(s);
                // An Arabic line the window wrapped would read bottom to top.
                if (widest > width + 1 || height > l.box.y + 0.5f || (arabic && lines > 1))
                    problems += fmt::format(
                        "\n  language {}: {} \"{}\" at {} px needs {} wide, {} high in {}x{}", n,
                        l.path, l.text, pixels, widest, height, l.box.x, l.box.y);
            }
        }
    }
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [size, f] : fonts)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
    // Guards against an empty pass, where no label was found and so no problem either.
    EXPECT_GT(measured, 400);
    EXPECT_TRUE(problems.empty()) << problems;
}

} // namespace
} // namespace th
