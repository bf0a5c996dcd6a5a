// The labels of every shipped scene against the shipped string tables: every label that shows
// words is translated, every key a scene uses is in every language file, each file's "ID" is its
// position, and no translation overflows its label's rectangle in the window's font at 1280x720.
#include "ads/custom_banner_timer.h"
#include "ads/native_icon_ad.h"
#include "app/scene_registry.h"
#include "level/game_manager.h"
#include "localisation/langauge_changer_ui_text.h"
#include "localisation/language_changer_manager.h"
#include "menus/key_binding_button.h"
#include "menus/key_label.h"
#include "menus/show_random_texts.h"
#include "platform/app/application.h"
#include "platform/backends/desktop/text_cache.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/time.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/services/arabic_shaper.h"
#include "platform/services/language_setting.h"
#include "platform/ui/button.h"
#include "platform/ui/device_look.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "scenes/language_data.h"
#include "scenes/shop_data.h"
#include "scenes/ui_builder.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace th {
namespace {

/// The window sizes every label must fit at.
const glm::vec2 screens[] = {{800.0f, 600.0f}, {1280.0f, 720.0f}, {1920.0f, 1080.0f}};
// The per-screen arrays in KeyedLabel and the loops over them take their length from here, so
// adding a window size above needs no other change.
constexpr size_t screen_count = std::size(screens);

/// One label of a scene with its key and where it lies on each of `screens`.
struct KeyedLabel {
    std::string scene;
    std::string path;
    // The words looked up in the language tables, which are the label's own source text rather
    // than a separate identifier.
    std::string key;
    /// A button's caption: drawn on one line, clear of the button's edges.
    bool caption = false;
    // Font size in window pixels for each screen. It stays 0 for a label without a UiRect, and the
    // overflow test skips such entries.
    std::array<int, screen_count> pixels{};
    // Size of the label's rectangle in window pixels, index for index with `pixels`.
    std::array<glm::vec2, screen_count> box{};
};

// Puts each ancestor's name in front while climbing, so the root comes first: a "Text" under
// "Panel" under "Canvas" gives "Canvas/Panel/Text". Only used to make failures findable.
std::string path_of(const SceneObject& o) {
    std::string p = o.name();
    for (const SceneObject* up = o.parent(); up; up = up->parent())
        p = up->name() + "/" + p;
    return p;
}

// Goes depth first, each object before its children. Nothing here asks whether an object is
// active, so panels that start hidden are visited too.
void walk(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
    visit(o);
    for (const auto& c : o.children())
        walk(*c, visit);
}

// Gives each test a fresh in-memory store and reset global state. A test calls collect() first;
// until then the three result containers are empty.
class SceneTextsTest : public ::testing::Test {
  protected:
    // Preferences, the application, the time scale and the level number are shared by the whole
    // process, so whatever an earlier test left there is overwritten before a scene is built.
    SceneTextsTest() : store(PrefStore::in_memory()) {
        Prefs::install(store.get());
        Application::reset();
        Time::set_scale(1.0f);
        GameManager::level_no = 1;
    }
    // The body runs before the members are destroyed, so Prefs lets go of the raw pointer while
    // the store still exists.
    ~SceneTextsTest() override {
        Prefs::install(nullptr);
        Application::reset();
    }

    /// Builds each shipped scene and collects its translated labels, its tips, and the labels
    /// that show words without being translated.
    void collect() {
        // Each scene gets its own engine and backend, gone at the end of the pass. What is
        // collected must therefore be copied strings and numbers, never pointers into the scene.
        for (const char* scene : {"preloading", "main_menu", "1"}) {
            Engine engine;
            register_game_scenes(engine);
            HeadlessBackend backend(engine);
            engine.start_scene(scene);
            // The promotion surfaces show the names of games as their makers wrote them.
            std::set<const TextLabel*> game_names;
            // The name labels are remembered by address, so the walk below can pass over them
            // before it looks for a translation tag.
            for (const native_icon_ad* a : engine.find_objects_of_type<native_icon_ad>())
                game_names.insert(a->game_name.get());
            for (const custom_banner_timer* b : engine.find_objects_of_type<custom_banner_timer>())
                game_names.insert(b->game_name.get());
            for (SceneObject* root : engine.roots())
                walk(*root, [&](SceneObject& o) {
                    // Any of the tips may come up, so all of them must be translated. They go into
                    // `keys` only: their presence is checked, but their size is not measured.
                    if (const auto* tips = o.get<show_random_texts>())
                        for (const std::string& tip : tips->texts)
                            keys.insert(tip);
                    TextLabel* label = o.get<TextLabel>();
                    if (!label || game_names.count(label)) return;
                    const auto* tag = o.get<Langauge_Changer_UI_Text>();
                    if (!tag) {
                        // Text under a LanguageSetting is exempt from the check for untranslated
                        // words.
                        const bool language_name = o.get_in_parents<LanguageSetting>() != nullptr;
                        // A key's cap reads the same in every language.
                        const bool key_cap = o.get<KeyLabel>() ||
                                             (o.parent() && o.parent()->get<KeyBindingButton>());
                        // A label that also holds show_random_texts is exempt because its tips
                        // were added to `keys` above. Labels without words, such as bare numbers
                        // or empty ones, have nothing to translate.
                        if (ui::has_words(label->text) && !language_name && !key_cap &&
                            !o.get<show_random_texts>())
                            untranslated.push_back(std::string(scene) + ": " + path_of(o) + " \"" +
                                                   label->text + "\"");
                        // Without a tag there is no key to look up, so the label is never measured
                        // for overflow either.
                        return;
                    }
                    KeyedLabel k;
                    k.scene = scene;
                    k.path = path_of(o);
                    k.caption = is_button_caption(o);
                    // The layout is worked out for each window size in turn, without resizing the
                    // running backend.
                    if (const UiRect* r = o.get<UiRect>())
                        for (size_t i = 0; i < screen_count; ++i) {
                            // The scale in the frame turns the label's own units into window
                            // pixels: a font size of 30 under a scale of 1.5 is measured at 45.
                            // The absolute value keeps a flipped label from getting a negative
                            // size.
                            const UiFrame f = r->frame(screens[i]);
                            k.box[i] = f.screen_rect().size();
                            k.pixels[i] = static_cast<int>(
                                std::lround(label->font_size * std::abs(f.scale.y)));
                        }
                    // The words it says for the mouse and keys or a controller share its place.
                    std::vector<std::string> words{tag->save_orignal_word ? tag->temp
                                                                          : label->text};
                    // A label with a DeviceLook can add up to three entries with the same path and
                    // box, one per wording. With save_orignal_word set, the keys are read from the
                    // tag's own fields instead of from the label and the look.
                    if (const DeviceLook* look = o.get<DeviceLook>()) {
                        words.push_back(tag->save_orignal_word ? tag->keys_temp : look->keys_text);
                        words.push_back(tag->save_orignal_word ? tag->pad_temp : look->pad_text);
                    }
                    for (const std::string& w : words) {
                        // An empty wording shows nothing, and adding it would demand an empty key
                        // from every language file.
                        if (w.empty()) continue;
                        k.key = w;
                        // The set merges a key used by several labels, while `labels` keeps one
                        // entry for each use because each has its own box.
                        keys.insert(k.key);
                        labels.push_back(k);
                    }
                });
        }
    }

    // Owns the store that Prefs points to for the life of the test.
    std::unique_ptr<PrefStore> store;
    std::vector<KeyedLabel> labels;
    std::set<std::string> keys;
    std::vector<std::string> untranslated;
};

// One language file as parsed, together with what the parser complained about.
struct Table {
    std::string file;
    // Language number to language name. A well-formed file yields exactly one entry, which the
    // translation test asserts.
    std::map<int, std::string> ids;
    std::unordered_map<std::string, std::string> strings;
    // Empty when the file parsed without complaint.
    std::string problem;
};

// Keeps the order of game_languages(), so an index into the result is the language's position, the
// number its "ID" is compared with.
std::vector<Table> shipped_tables() {
    std::vector<Table> out;
    for (const LanguageEntry& l : game_languages()) {
        Table t;
        t.file = l.file.filename().string();
        // Read as raw bytes, so the parser sees the file as shipped. A file that cannot be opened
        // comes through as empty text.
        std::ifstream in(l.file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        t.problem =
            Language_Changer_Manager::parse_language_file(text.str(), t.file, t.ids, t.strings);
        out.push_back(std::move(t));
    }
    return out;
}

TEST_F(SceneTextsTest, EveryLabelWithWordsIsTranslatedAndEveryKeyIsInEveryLanguage) {
    collect();
    // Guards against an empty pass: with no labels found, every check below would succeed without
    // having tested anything.
    ASSERT_GT(labels.size(), 100u) << "the scenes' labels were not found";
    std::string list;
    for (const std::string& u : untranslated)
        list += "\n  " + u;
    EXPECT_TRUE(untranslated.empty()) << "labels that show words but are not translated:" << list;

    const std::vector<Table> tables = shipped_tables();
    // Fatal, because tables[1] is indexed further down.
    ASSERT_GE(tables.size(), 7u);
    for (size_t n = 0; n < tables.size(); ++n) {
        const Table& t = tables[n];
        EXPECT_EQ(t.problem, "") << t.file;
        // Fatal, because the next line reads the first entry of the map.
        ASSERT_EQ(t.ids.size(), 1u) << t.file;
        EXPECT_EQ(t.ids.begin()->first, static_cast<int>(n))
            << t.file << ": its ID must be its position";
        // Missing keys are gathered as ready-made string elements, so one run lists all that a
        // file lacks in a form that can be pasted into it and filled in.
        std::string missing;
        for (const std::string& key : keys)
            if (!t.strings.count(key)) missing += "\n  <string key=\"" + key + "\"></string>";
        EXPECT_TRUE(missing.empty()) << t.file << " lacks:" << missing;
    }
    // Pins two fixed positions: English at 1, and Arabic at the number the overflow test uses to
    // decide which texts need shaping.
    EXPECT_EQ(tables[1].ids.begin()->second, "English");
    EXPECT_EQ(tables[Language_Changer_Manager::arabic_language_number].ids.begin()->second,
              "Arabic");
}

/// The widest word of `text`, and the height and lines of `text` wrapped at `width`.
struct Measure {
    int widest_word = 0;
    // Widest line when only the text's own line breaks count, without wrapping.
    int widest_line = 0;
    // Stays 0, as does `lines`, when nothing could be rendered.
    int height = 0;
    int lines = 0;
};

// `font` must not be null. A `width` of 0 makes SDL_ttf break only at newlines, which is how
// captions are measured.
Measure measure(TTF_Font* font, const std::string& text, int width) {
    Measure m;
    size_t start = 0;
    // With "AB CD" the pieces are 0 to 2 and 3 to 5; the start then becomes 6, past the size of 5,
    // and the loop ends. Clamping `end` to the size handles the last word, which has no separator
    // after it.
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", start), text.size());
        // Two separators in a row give an empty piece, which is skipped.
        if (end > start) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h);
            m.widest_word = std::max(m.widest_word, w);
        }
        start = end + 1;
    }
    for (size_t from = 0; from <= text.size();) {
        const size_t end = std::min(text.find('\n', from), text.size());
        int w = 0, h = 0;
        if (end > from) TTF_SizeUTF8(font, text.substr(from, end - from).c_str(), &w, &h);
        m.widest_line = std::max(m.widest_line, w);
        from = end + 1;
    }
    // Wrapping is left to SDL_ttf itself, so the height comes from a real rendering rather than
    // from a second guess at its line breaking.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(width));
    if (s) {
        m.height = s->h;
        // A surface 60 high with a line skip of 20 counts as 3 lines. The lower bound of 1
        // prevents a division by zero.
        m.lines = s->h / std::max(1, TTF_FontLineSkip(font));
        SDL_FreeSurface(s);
    }
    return m;
}

TEST(ShippedWording, OneThingOneWordAndNoWordForTwoThings) {
    const std::vector<Table> tables = shipped_tables();
    // Works byte by byte. In the default C locale only A to Z change, so accented letters in UTF-8
    // keep their case. The cast matters because a negative char is not a valid argument for
    // tolower.
    const auto lower = [](std::string t) {
        for (char& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    for (const Table& t : tables) {
        ASSERT_TRUE(t.problem.empty()) << t.file << ": " << t.problem;
        // The shop and the loading screen never read alike ("LADEN" reads as "load").
        ASSERT_TRUE(t.strings.count("STORE") && t.strings.count("LOADING")) << t.file;
        EXPECT_NE(lower(t.strings.at("STORE")), lower(t.strings.at("LOADING"))) << t.file;
    }
    // German names the air strike one way wherever it comes up.
    const auto de = std::find_if(tables.begin(), tables.end(),
                                 [](const Table& t) { return t.file == "de.xml"; });
    // Must stop the test here, since `de` is dereferenced right after.
    ASSERT_NE(de, tables.end());
    const std::string strike = lower(de->strings.at("AIR STRIKE"));
    // Only keys with the singular are held to the singular's translation; keys with "air strikes"
    // are left out, as a plural may be worded differently.
    for (const auto& [key, text] : de->strings)
        if (lower(key).find("air strike") != std::string::npos &&
            lower(key).find("air strikes") == std::string::npos) {
            // A substring search, so the term may carry an ending or be part of a longer word.
            EXPECT_NE(lower(text).find(strike), std::string::npos)
                << "\"" << key << "\" reads \"" << text << "\"";
        }
    EXPECT_EQ(lower(de->strings.at("STORE")).find("laden"), std::string::npos);
}

TEST(ShippedWording, ArabicNamesEveryWeaponInArabic) {
    std::string error;
    const std::optional<ShopData> shop = load_shop_data(shop_data_file(), error);
    ASSERT_TRUE(shop) << error;
    const std::vector<Table> tables = shipped_tables();
    const auto ar = std::find_if(tables.begin(), tables.end(),
                                 [](const Table& t) { return t.file == "ar.xml"; });
    ASSERT_NE(ar, tables.end());
    // A weapon's name in the shop data doubles as its key in the string tables.
    for (const ShopWeapon& w : shop->weapons) {
        ASSERT_TRUE(ar->strings.count(w.name)) << w.name;
        // Only a text identical to the English name fails; the script it is written in is not
        // examined.
        EXPECT_NE(ar->strings.at(w.name), w.name) << "the weapon's name is left in English";
    }
}

TEST_F(SceneTextsTest, NoTranslationOverflowsItsLabelInTheWindowFont) {
    collect();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::map<int, TTF_Font*> fonts;
    // Opens each pixel size once and keeps it, since the same few sizes recur for many labels. A
    // size that fails to open stays null and is tried again on the next request.
    auto font = [&](int pixels) {
        auto& f = fonts[pixels];
        if (!f) f = TTF_OpenFont(TextCache::default_font, pixels);
        return f;
    };
    // Proves that the font file can be opened before thousands of lookups depend on it.
    ASSERT_NE(font(24), nullptr) << TTF_GetError();
    const std::vector<Table> tables = shipped_tables();
    std::string overflows;
    int measured = 0;
    for (size_t n = 0; n < tables.size(); ++n) {
        const bool arabic = static_cast<int>(n) == Language_Changer_Manager::arabic_language_number;
        for (const KeyedLabel& l : labels)
            for (size_t i = 0; i < screen_count; ++i) {
                auto it = tables[n].strings.find(l.key);
                // A missing key is reported by the translation test, so here it is just passed
                // over, as is a label without a rectangle.
                if (it == tables[n].strings.end() || l.pixels[i] <= 0) continue;
                const std::string text =
                    arabic ? ArabicShaper::shape(it->second, false, true) : it->second;
                const glm::vec2 box = l.box[i];
                const int asked = l.pixels[i];
                // Counted on the shaped text, the same string that is measured below.
                const int newlines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
                bool over = false;
                int pixels = asked;
                Measure m;
                if (l.caption) {
                    // A caption is drawn smaller (down to half) to stay on its lines, clear of
                    // the button's edges.
                    const int room =
                        static_cast<int>(std::floor(box.x * (1.0f - TextCache::caption_margin)));
                    // The lambda is passed in so that other sizes can be tried; the size that
                    // comes back is the one measured.
                    pixels = TextCache::caption_size(font, text, asked, room);
                    m = measure(font(pixels), text, 0);
                    // A caption is not wrapped, so its whole line must fit and not just its widest
                    // word. One pixel of width and half a pixel of height are allowed for
                    // rounding.
                    over = m.widest_line > room + 1 || m.height > box.y + 0.5f;
                } else {
                    // The window draws a word too wide for its label smaller, down to half its
                    // size.
                    const int width = static_cast<int>(std::floor(box.x));
                    pixels = TextCache::fitting_size(font(asked), text, asked, width);
                    m = measure(font(pixels), text, width);
                    // Shaped lines are in display order, so an Arabic line the renderer wrapped
                    // would read its lines bottom to top: long Arabic texts carry their own line
                    // breaks.
                    const bool wrapped_arabic = arabic && m.lines > newlines + 1;
                    // One line break allows two lines, so an Arabic text with one break that
                    // renders as three was wrapped and fails even if it fits the box.
                    over = m.widest_word > width + 1 || m.height > box.y + 0.5f || wrapped_arabic;
                }
                ++measured;
                if (over)
                    overflows += fmt::format(
                        "\n  {} {} at {}x{}: {}{} \"{}\" at {} px ({} asked) needs {} wide, {} "
                        "high ({} lines) in {}x{}",
                        tables[n].file, l.scene, screens[i].x, screens[i].y, l.path,
                        l.caption ? " (caption)" : "", it->second, pixels, asked,
                        l.caption ? m.widest_line : m.widest_word, m.height, m.lines, box.x, box.y);
            }
    }
    // The fonts have to be closed while SDL_ttf is still initialised, so this comes before
    // TTF_Quit.
    for (auto& [size, f] : fonts)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
    // Counts each language, label and window size that was really measured, so a run that skipped
    // nearly everything cannot pass.
    EXPECT_GT(measured, 700);
    EXPECT_TRUE(overflows.empty()) << "translations that overflow their labels:" << overflows;
}

} // namespace
} // namespace th
