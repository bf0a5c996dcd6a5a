// The language manager, its labels, the chooser's markers and page, and the language files'
// failure rules: small tables written for each test into a temporary folder.
#include "../menus/menu_fixture.h"
#include "../platform/pref_test_dir.h"

#include "localisation/fix3d_text_cs.h"
#include "localisation/langauge_changer_ui_text.h"
#include "localisation/language_changer_manager.h"
#include "localisation/language_selection.h"
#include "localisation/ui_handle.h"
#include "menus/saved_keys.h"
#include "platform/input/scripted_input.h"
#include "platform/services/arabic_shaper.h"
#include "platform/services/language_setting.h"
#include "platform/services/localisation_package.h"
#include "platform/ui/device_look.h"
#include "platform/ui/text_label.h"
#include "platform/ui/text_mesh.h"

#include <chrono>
#include <fstream>

namespace th {
namespace {

using testing::MenuTest;
using testing::MessageLog;

/// A language file: root attributes as given, then one <s key=...>text</s> per string.
std::string table(const std::string& root_attributes,
                  const std::vector<std::pair<std::string, std::string>>& strings) {
    // Attributes, keys and words are pasted in without escaping, so callers pass text that is
    // ready for XML. Odd bytes go through untouched, which the invalid UTF-8 case depends on.
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language " + root_attributes + ">\n";
    for (const auto& [k, v] : strings)
        x += "  <s key=\"" + k + "\">" + v + "</s>\n";
    return x + "</Language>\n";
}

// Gives each test a temporary folder and builders for managers and labels. The manager keeps
// static state, so it is reset before and after every test; a leftover instance would make the
// next test's manager count as a second one and remove itself.
class LanguageTest : public MenuTest {
  protected:
    LanguageTest() { Language_Changer_Manager::reset(); }
    ~LanguageTest() override { Language_Changer_Manager::reset(); }

    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    // Binary mode keeps the bytes exact, and writing to a name already used replaces that file,
    // which the reload test relies on.
    std::filesystem::path file(const std::string& name, const std::string& text) {
        const std::filesystem::path p = dir.path() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    /// A manager on its own object with these files, created at once.
    Language_Changer_Manager& manager(std::vector<std::filesystem::path> files,
                                      const std::string& name = "Manager") {
        SceneObject& o = engine.create_object(name);
        // Inactive while it is set up: the manager loads on activation, so its file list has to be
        // in place by then.
        o.set_active(false);
        auto& m = o.add<Language_Changer_Manager>();
        m.languageFiles = std::move(files);
        o.set_active(true);
        return m;
    }
    /// A label authored with `text` that is translated when shown; hidden at first when asked.
    TextLabel& label(const std::string& text, bool shown = true) {
        // The counter gives each label its own name, Label1, Label2 and so on. The object stays
        // inactive until the text is set, because that text is the key looked up on showing.
        SceneObject& o = engine.create_object("Label" + std::to_string(++labels));
        o.set_active(false);
        auto& t = o.add<TextLabel>();
        t.text = text;
        o.add<Langauge_Changer_UI_Text>();
        o.set_active(shown);
        return t;
    }
    // Translation happens when a label becomes active, so hiding and showing it makes it look up
    // its words again.
    void show_again(TextLabel& t) {
        t.object().set_active(false);
        t.object().set_active(true);
    }
    /// Three tables whose IDs match their positions.
    std::vector<std::filesystem::path> three() {
        // The stored number picks a file by its position, and lookups go by the ID inside the
        // file, so the two have to agree for words to be found.
        return {file("zero.xml",
                     table("ID=\"0\" LANG=\"Zero\"", {{"PLAY", "play-0"}, {"BACK", "back-0"}})),
                file("one.xml",
                     table("ID=\"1\" LANG=\"One\"", {{"PLAY", "play-1"}, {"BACK", "back-1"}})),
                file("two.xml",
                     table("ID=\"2\" LANG=\"Two\"", {{"PLAY", "play-2"}, {"BACK", "back-2"}}))};
    }

    testing::TempDir dir;
    int labels = 0;
};

TEST_F(LanguageTest, LoadsTheFileAtTheStoredNumberAndReloadsOnChange) {
    // Written before the manager exists, since creating it loads the file at once.
    keys::language_selected.write(1);
    Language_Changer_Manager& m = manager(three());
    EXPECT_EQ(m.Current_Language_Number, 1);
    // Only the loaded file's ID and name are listed, not those of all three; a reload replaces the
    // entry instead of adding one.
    EXPECT_EQ(m.lang_dictionary, (std::map<int, std::string>{{1, "One"}}));
    TextLabel& play = label("PLAY");
    EXPECT_EQ(play.text, "play-1");

    keys::language_selected.write(2);
    m.language_has_been_changed();
    // The label that shows is translated again at once; a label shown later reads the third file.
    EXPECT_EQ(play.text, "play-2");
    EXPECT_EQ(label("BACK").text, "back-2");
    EXPECT_EQ(m.lang_dictionary, (std::map<int, std::string>{{2, "Two"}}));
}

// Takes one file through unchanged, rewritten, damaged and repaired. If an earlier read is ever
// reused, it still has to notice that the content on disk is different.
TEST_F(LanguageTest, AFileLoadedAgainGivesTheWordsItHoldsNow) {
    keys::language_selected.write(0);
    const auto zero = [](const std::string& play) {
        return table("ID=\"0\" LANG=\"Zero\"", {{"PLAY", play}});
    };
    const std::vector<std::filesystem::path> files = {file("zero.xml", zero("play-0"))};
    Language_Changer_Manager& m = manager(files);
    EXPECT_EQ(label("PLAY").text, "play-0");
    m.language_has_been_changed();
    EXPECT_EQ(label("PLAY").text, "play-0");
    file("zero.xml", zero("again-0"));
    m.language_has_been_changed();
    EXPECT_EQ(label("PLAY").text, "again-0");
    // A damaged file is told at each load, as the first time.
    file("zero.xml", "<Language");
    // Two loads of the same damaged file, each with a fresh capture: a failure remembered without
    // its message would leave the second count at 0.
    for (int load = 0; load < 2; ++load) {
        LogCapture log;
        m.language_has_been_changed();
        EXPECT_EQ(log.count("is not XML"), 1) << load;
        // A failed load leaves the dictionary empty; the words from the previous good load do not
        // linger.
        EXPECT_TRUE(m.key_text_dictionary.empty()) << load;
    }
    file("zero.xml", zero("play-0"));
    m.language_has_been_changed();
    EXPECT_EQ(label("PLAY").text, "play-0");
}

// Nothing is written to language_selected here, and the absent key reads as 1, so the second file
// is loaded and not the first.
TEST_F(LanguageTest, AnAbsentNumberReadsAsTheFirstRunLanguage) {
    Language_Changer_Manager& m = manager(three());
    EXPECT_EQ(m.Current_Language_Number, 1);
    EXPECT_EQ(m.GetText("PLAY"), "play-1");
}

TEST_F(LanguageTest, ANumberStoredWithoutReloadFallsBackToTheKeyOrUndefined) {
    keys::language_selected.write(0);
    Language_Changer_Manager& m = manager(three());
    EXPECT_EQ(m.GetText("PLAY"), "play-0");
    // GetText goes by the number stored now, not the one that was loaded. With table 0 in memory
    // and 2 stored, no entry matches, so the key itself comes back until a reload.
    keys::language_selected.write(2);
    EXPECT_EQ(m.GetText("PLAY"), "PLAY");
    // The lookup fails just as before; the development build only swaps the fallback from the key
    // to "Undefined".
    Application::set_development_build(true);
    EXPECT_EQ(m.GetText("PLAY"), "Undefined");
    // Beyond the list no file is read and every lookup falls back.
    keys::language_selected.write(9);
    m.language_has_been_changed();
    EXPECT_TRUE(m.lang_dictionary.empty());
    EXPECT_TRUE(m.key_text_dictionary.empty());
    EXPECT_EQ(m.GetText("PLAY"), "Undefined");
}

// Both files carry the same word and the same LANG, so only the number can explain the different
// results: shaping is tied to number 5, not to the language's name.
TEST_F(LanguageTest, NumberFiveIsShapedAndTheSameTextElsewhereIsNot) {
    const std::string word = "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xa8"; // "play" in Arabic, reading order
    const std::string shaped =
        "\xef\xba\x90\xef\xbb\x8c\xef\xbb\x9f\xef\xba\x8d"; // its forms, display order
    // Seven entries make positions 5 and 6 exist. The rest may point at a missing file because
    // only the selected one is read.
    std::vector<std::filesystem::path> files(7, dir.path() / "missing.xml");
    files[5] = file("five.xml", table("ID=\"5\" LANG=\"Arabic\"", {{"PLAY", word}}));
    files[6] = file("six.xml", table("ID=\"6\" LANG=\"Arabic\"", {{"PLAY", word}}));
    keys::language_selected.write(5);
    Language_Changer_Manager& m = manager(files);
    EXPECT_EQ(m.GetText("PLAY"), shaped);
    keys::language_selected.write(6);
    m.language_has_been_changed();
    EXPECT_EQ(m.GetText("PLAY"), word);
}

// Once translated, the label's text is "play-0", which is no key in any table. The authored word
// therefore has to be kept in `temp` and every later lookup made from there.
TEST_F(LanguageTest, ALabelKeepsItsAuthoredKeyAcrossLanguages) {
    keys::language_selected.write(0);
    Language_Changer_Manager& m = manager(three());
    TextLabel& play = label("PLAY");
    EXPECT_EQ(play.text, "play-0");
    auto* tag = play.object().get<Langauge_Changer_UI_Text>();
    EXPECT_TRUE(tag->save_orignal_word);
    EXPECT_EQ(tag->temp, "PLAY");
    // Hidden during the change, so the new words have to come from showing it again and not from
    // the update of visible labels.
    play.object().set_active(false);
    keys::language_selected.write(1);
    m.language_has_been_changed();
    show_again(play);
    EXPECT_EQ(play.text, "play-1");
    EXPECT_EQ(tag->temp, "PLAY");
    // An authored text that is no key shows as authored.
    EXPECT_EQ(label("Hold the yard.").text, "Hold the yard.");
}

TEST_F(LanguageTest, TheWordsForKeysAndControllerAreTranslatedWithTheLabel) {
    keys::language_selected.write(0);
    Language_Changer_Manager& m = manager(three());
    // Built by hand because the DeviceLook and its words must be present before the object is
    // first shown.
    SceneObject& o = engine.create_object("Hint");
    o.set_active(false);
    o.add<TextLabel>().text = "PLAY";
    auto& look = o.add<DeviceLook>();
    look.keys_text = "BACK";
    o.add<Langauge_Changer_UI_Text>();
    o.set_active(true);
    EXPECT_EQ(look.keys_text, "back-0");
    // A text left empty stays empty; it is not looked up into a fallback word.
    EXPECT_EQ(look.pad_text, "");
    keys::language_selected.write(2);
    m.language_has_been_changed();
    EXPECT_EQ(look.keys_text, "back-2");
    EXPECT_EQ(o.get<TextLabel>()->text, "play-2");
}

TEST_F(LanguageTest, WithoutALiveManagerALabelKeepsItsText) {
    TextLabel& play = label("PLAY");
    EXPECT_EQ(play.text, "PLAY");
    // The authored word has not been saved, which shows that the component left the label alone
    // instead of translating it to itself.
    EXPECT_FALSE(play.object().get<Langauge_Changer_UI_Text>()->save_orignal_word);
    EXPECT_EQ(Language_Changer_Manager::Instance(), nullptr);
}

TEST_F(LanguageTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    keys::language_selected.write(0);
    Language_Changer_Manager& first = manager(three(), "First");
    EXPECT_TRUE(Language_Changer_Manager::objCreated);
    // Changing the number first makes a wrong takeover visible: the second manager would hold ID
    // 2, while the first still holds ID 0.
    keys::language_selected.write(2);
    Language_Changer_Manager& second = manager(three(), "Second");
    // The frame carries out the removal. From here on `second` refers to an object that is gone
    // and must not be used.
    backend.frame();
    EXPECT_EQ(Language_Changer_Manager::Instance(), &first);
    EXPECT_EQ(engine.find_path("Second"), nullptr);
    EXPECT_TRUE(first.object().kept());
    (void)second;
    // The first still holds the table it loaded; labels follow it once it reloads.
    EXPECT_EQ(first.lang_dictionary.begin()->first, 0);
    // The number 2 stored earlier takes effect only now, so the label reads the third file through
    // the first manager.
    first.language_has_been_changed();
    EXPECT_EQ(label("PLAY").text, "play-2");
}

TEST_F(LanguageTest, LanguageButtonsShowTheirMarkerAndTint) {
    // Set before the buttons are shown, because each one works out its marker when it becomes
    // active.
    LocalisationPackage::set_current_language("French");
    // The order in which the children are created matters: `state` reads them by index, 0 for the
    // selected marker, 1 for the unselected one and 2 for the text.
    auto button = [&](const std::string& language) -> SceneObject& {
        SceneObject& b = engine.create_object(language + "Button");
        b.set_active(false);
        engine.create_object("Selected", &b);
        engine.create_object("Unselected", &b);
        engine.create_object("Text", &b).add<TextLabel>();
        b.add<LanguageSetting>().language = language;
        auto& h = b.add<UIHandle>();
        h.Selected = {255, 0, 0, 255};
        // An alpha of 51 out of 255 is 0.2, the value expected in the label's colour below.
        h.unSelected = {0, 0, 255, 51};
        b.set_active(true);
        return b;
    };
    SceneObject& french = button("French");
    SceneObject& german = button("German");
    auto state = [](SceneObject& b) {
        return std::make_tuple(b.children()[0]->active_self(), b.children()[1]->active_self(),
                               b.children()[2]->get<TextLabel>()->colour);
    };
    EXPECT_EQ(state(french), std::make_tuple(true, false, Colour(1, 0, 0, 1)));
    EXPECT_EQ(state(german), std::make_tuple(false, true, Colour(0, 0, 1, 0.2f)));
    // Choosing German on its button and showing the chooser again moves the mark.
    german.get<LanguageSetting>()->select();
    EXPECT_EQ(LocalisationPackage::current_language(), "German");
    // Both buttons go through the cycle, French to lose its mark and German to gain it; choosing a
    // language does not redraw the others by itself.
    for (SceneObject* b : {&french, &german}) {
        b->set_active(false);
        b->set_active(true);
    }
    EXPECT_EQ(state(french), std::make_tuple(false, true, Colour(0, 0, 1, 0.2f)));
    EXPECT_EQ(state(german), std::make_tuple(true, false, Colour(1, 0, 0, 1)));
}

// The page number lives in the preferences: the first showing stores 1 when nothing is there, and
// later showings read it back into `count`.
TEST_F(LanguageTest, TheChooserPageIsStoredAndSwipesPressItsButtons) {
    MessageLog& sounds = camera();
    SceneObject& o = object("Languages", false);
    auto& chooser = o.add<language_selection>();
    o.set_active(true);
    EXPECT_EQ(keys::SelLangPanel.read(), 1);
    EXPECT_TRUE(keys::SelLangPanel.exists());
    // Writing the key does not reach a chooser that is already showing, hence the hide and show
    // that follow.
    keys::SelLangPanel.write(3);
    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(chooser.count, 3);

    LogCapture log;
    // The logged line names the side the finger starts from: x going from 200 to 600 is a "left
    // swipe". The last entry moves 20 across and 500 along y, so it must press nothing and has no
    // line.
    const struct {
        glm::vec2 from, to;
        const char* line;
    } swipes[] = {{{200, 300}, {600, 340}, "left swipe"},
                  {{600, 300}, {200, 260}, "right swipe"},
                  {{400, 100}, {420, 600}, nullptr}};
    int clicks = 0;
    for (const auto& s : swipes) {
        // Down, move and up each get their own frame so that they are seen as separate steps, and
        // one more frame follows before the clicks are counted.
        ScriptedInput::touch_down(0, s.from);
        backend.frame();
        ScriptedInput::touch_move(0, s.to);
        backend.frame();
        ScriptedInput::touch_up(0);
        backend.frame();
        backend.frame();
        if (s.line) ++clicks;
        // The count runs on over all the swipes, so the expected totals are 1, 2 and again 2.
        EXPECT_EQ(sounds.count("Click"), clicks) << (s.line ? s.line : "upward");
        if (s.line) {
            EXPECT_EQ(log.count(s.line), 1);
        }
    }
    // The swipes pressed buttons but left the stored page as it was.
    EXPECT_EQ(keys::SelLangPanel.read(), 3);
}

TEST_F(LanguageTest, A3dTextShowsItsArabicShapedWithItsOwnSwitches) {
    const std::string text = "\xd8\xa8\xd9\x8e 12"; // beh with a fatha, then digits
    SceneObject& o = object("Sign");
    auto& mesh = o.add<TextMesh>();
    auto& fix = o.add<Fix3dTextCS>();
    fix.text = text;
    fix.tashkeel = false;
    fix.hinduNumbers = true;
    // The text and switches are set after the component is added, and a frame has to run before
    // the mesh holds the shaped result.
    backend.frame();
    EXPECT_EQ(mesh.text, ArabicShaper::shape(text, false, true));
    // The equality above would also hold if the shaper ignored its switches, so their effects are
    // checked directly: the vowel mark is gone and the digits have changed form, still in the
    // order one, two.
    EXPECT_EQ(mesh.text.find("\xd9\x8e"), std::string::npos);
    EXPECT_NE(mesh.text.find("\xd9\xa1\xd9\xa2"), std::string::npos); // Arabic-Indic one, two
}

// Calls the parser directly, with no manager. A fault in the root, its ID or its LANG loads
// nothing at all, while a fault in one string stops there and keeps what came before. For the
// repeated key, A and B load, the second A ends the reading and C is never reached.
TEST_F(LanguageTest, FileProblemsFollowTheLoadingRules) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> loaded; // keys that load
        // Whether the file's ID and name are recorded despite the problem.
        bool has_id;
        // A piece of the problem text that the parser returns; it may stand anywhere in it.
        const char* log;
    } cases[] = {
        {"malformed", "<Language ID=\"0\" LANG=\"x\"><s key=\"A\">a</s>", {}, false, "is not XML"},
        {"other root", "<Strings ID=\"0\" LANG=\"x\"/>", {}, false, "no root element"},
        {"missing ID", table("LANG=\"x\"", {{"A", "a"}}), {}, false, "no decimal \"ID\""},
        {"ID not a number",
         table("ID=\"zero\" LANG=\"x\"", {{"A", "a"}}),
         {},
         false,
         "no decimal \"ID\""},
        {"missing LANG", table("ID=\"0\"", {{"A", "a"}}), {}, false, "no \"LANG\""},
        {"child without key",
         "<Language ID=\"0\" LANG=\"x\"><s key=\"A\">a</s><s>b</s><s key=\"C\">c</s></Language>",
         {"A"},
         true,
         "has no \"key\""},
        {"repeated key",
         table("ID=\"0\" LANG=\"x\"", {{"A", "a"}, {"B", "b"}, {"A", "again"}, {"C", "c"}}),
         {"A", "B"},
         true,
         "key \"A\" is repeated"},
    };
    for (const auto& c : cases) {
        // Fresh maps for each case, so entries from an earlier one cannot be mistaken for loaded
        // strings.
        std::map<int, std::string> ids;
        std::unordered_map<std::string, std::string> strings;
        const std::string problem =
            Language_Changer_Manager::parse_language_file(c.text, "t.xml", ids, strings);
        EXPECT_NE(problem.find(c.log), std::string::npos) << c.what << ": " << problem;
        EXPECT_EQ(ids.size(), c.has_id ? 1u : 0u) << c.what;
        std::vector<std::string> loaded;
        for (const auto& [k, v] : strings)
            loaded.push_back(k);
        // An unordered_map yields its keys in no fixed order, so they are sorted before the
        // comparison.
        std::sort(loaded.begin(), loaded.end());
        EXPECT_EQ(loaded, c.loaded) << c.what;
        // The cases that record an ID also load "A", so at() finds it. For the repeated key this
        // shows that the first value stays and "again" does not replace it.
        if (c.has_id) {
            EXPECT_EQ(strings.at("A"), "a") << c.what;
        }
    }
    // Text content is all text below the element, entities and character references decoded.
    std::map<int, std::string> ids;
    std::unordered_map<std::string, std::string> strings;
    EXPECT_EQ(Language_Changer_Manager::parse_language_file(
                  "<Language ID=\"0\" LANG=\"x\"><s key=\"K\">Tom &amp; "
                  "<b>J<i>e</i>rry</b>&#33;<![CDATA[<>]]></s></Language>",
                  "t.xml", ids, strings),
              "");
    // Traced: "Tom &amp; " gives "Tom & ", the nested tags join J, e and rry, &#33; is the
    // exclamation mark, and the CDATA section yields "<>" as plain characters.
    EXPECT_EQ(strings.at("K"), "Tom & Jerry!<>");
}

TEST_F(LanguageTest, ABadFileLogsOneLineAndLabelsKeepTheirEnglish) {
    // Builds nested entities: lol1 stands for ten copies of lol and each later one for ten of the
    // one before, so lol9 would expand to a thousand million copies, about 3 GB. The loader has to
    // refuse the declaration itself, before any expansion.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE Language [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&lol" + (i > 1 ? std::to_string(i - 1) : std::string()) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<Language ID=\"0\" LANG=\"x\"><s key=\"PLAY\">&lol9;</s></Language>\n";
    std::string huge = "<Language ID=\"0\" LANG=\"x\"><s key=\"PLAY\">";
    // 50 shifted left by 20 is 52428800 bytes, fifty times the limit of 1048576. The XML around it
    // is well formed, so size is the only ground for refusing it.
    huge.append(50u << 20, 'a');
    huge += "</s></Language>";
    const struct {
        const char* what;
        std::string text;
        const char* log;
    } cases[] = {{"not XML", "PLAY = jouer; BACK = retour", "is not XML"},
                 {"50 MB", huge, "is larger than 1048576 bytes"},
                 {"billion laughs", laughs, "declares a document type"},
                 {"invalid UTF-8", table("ID=\"0\" LANG=\"x\"", {{"PLAY", "jou\xff\xfe"}}),
                  "is not UTF-8 (byte"}};
    for (const auto& c : cases) {
        keys::language_selected.write(0);
        // Without the reset, a manager made in a later case could be taken for a second one and
        // remove itself.
        Language_Changer_Manager::reset();
        // The capture has to exist before the manager, which loads its file while it is being
        // created.
        LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        Language_Changer_Manager& m = manager({file("bad.xml", c.text)});
        // A generous bound that still catches a loader expanding the entities in full.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.what;
        // Counts every captured line, so a second message about the same file would fail as well.
        EXPECT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_EQ(log.count(c.log), 1) << c.what << ": " << (log.lines.empty() ? "" : log.lines[0]);
        EXPECT_TRUE(m.key_text_dictionary.empty()) << c.what;
        // A release run shows the key, the English words the label was authored with.
        EXPECT_EQ(label("PLAY").text, "PLAY") << c.what;
        // The destroyed manager is cleared away by the frame, leaving the engine without one
        // before the next case writes its own bad.xml over this one.
        engine.destroy(m.object());
        backend.frame();
    }
}

} // namespace
} // namespace th
