// The preloading and main-menu scenes as shipped: their panels under their names, tags and
// bindings, the level pages, the kept ad object; and a whole run from the first start through
// consent, the loading bar, the main menu and the level selection into level 1 and back, tapped
// through the buttons like a player.
#include "ads/ad_manager.h"
#include "ads/rate_us_check.h"
#include "app/finger.h"
#include "app/scene_registry.h"
#include "audio/game_manager1.h"
#include "level/game_manager.h"
#include "level/in_game_gui.h"
#include "menus/level_next_controller.h"
#include "menus/loading_text.h"
#include "menus/main_menu_1.h"
#include "menus/preloadingscene.h"
#include "menus/rotating_characters.h"
#include "menus/saved_keys.h"
#include "platform/app/application.h"
#include "platform/app/camera.h"
#include "platform/app/game_data.h"
#include "platform/app/link_opener.h"
#include "platform/app/posed_model.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/app/scene_lighting.h"
#include "platform/app/screen.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_load.h"
#include "platform/core/time.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/input/scripted_input.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_network_metadata.h"
#include "platform/ui/text_direction.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_bindings.h"
#include "platform/ui/ui_icon.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

#include "platform/input/key_bindings.h"
#include "platform/ui/toggle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace th {
namespace {

// Each test runs against its own in-memory preference store, a recording link opener and an engine
// driven by a headless backend. A test writes the keys it needs, starts a scene, steps frames by
// hand and taps buttons by object path. Keys have to be written before the scene starts if the
// scene's first frame depends on them. Statics of the game survive a fixture, so they are put back
// separately by reset().
class MenuScenesTest : public ::testing::Test {
  protected:
    // The initialisers rely on the order in which the members are declared: backend and pointers
    // take the engine, and finger takes the backend. The body then installs the store and the link
    // opener before a test can write a key or start a scene.
    MenuScenesTest()
        : store(PrefStore::in_memory()), backend(engine), pointers(engine), finger(backend) {
        // Prefs receives a raw pointer; the fixture stays the owner and has to take the pointer
        // back before the store is destroyed.
        Prefs::install(store.get());
        LinkOpener::install(&links);
        reset();
        register_game_scenes(engine);
    }
    // The body runs before the members are destroyed, so the global pointers to links and store
    // are cleared while both objects still exist. The final reset() leaves the statics at their
    // defaults for whatever test runs next in this process.
    ~MenuScenesTest() override {
        LinkOpener::install(nullptr);
        Prefs::install(nullptr);
        reset();
    }
    // Called at both ends of a test because these values are global and not part of the fixture. A
    // new static that a test can change belongs here too, or its value leaks into later tests. The
    // fixed seed gives each test the same random sequence.
    static void reset() {
        Random::seed(11);
        Time::set_scale(1.0f);
        Application::reset();
        Screen::reset();
        AdNetworkMetadata::reset();
        GameManager1::isMusicMute = GameManager1::isSoundMute = false;
        GameManager1::make_weapon_selection = false;
        GameManager::level_no = 1;
        main_menu_1::mission_no = 0;
        preloadingscene::ignore_country = false;
    }
    // Returns a reference so that calls can be chained, and therefore throws on a wrong path. The
    // exception ends the test as failed, with the path in its message, where a null pointer would
    // crash the whole run.
    SceneObject& at(const std::string& path) {
        SceneObject* o = engine.find_path(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    // False covers two cases: no object at the path, and an object that is inactive itself or sits
    // under an inactive parent. A false result alone therefore does not prove that the path
    // exists.
    bool shows(const std::string& path) {
        const SceneObject* o = engine.find_path(path);
        return o && o->active_in_hierarchy();
    }
    /// Taps the button at `path`; fails the test when it could not be pressed.
    void tap(const std::string& path) {
        // The finger answers with the reason a tap failed, and an empty string means it went
        // through. Comparing the text rather than a flag puts that reason into the test output.
        const std::string why = finger.tap(engine, path);
        EXPECT_EQ(why, "") << path;
    }
    // Steps frames until the named scene is active or the limit runs out; the default limit is 60
    // * 20 = 1200 frames. Callers assert on the result, since the paths they use next exist only
    // in the awaited scene.
    bool wait_for_scene(const std::string& name, int frames = 60 * 20) {
        return backend.frames_until([&] { return engine.active_scene() == name; }, frames);
    }
    // Compares the list of problems with an empty list, so a failure prints the problems
    // themselves beside the root's name. It looks at the roots loaded at that moment, so it
    // belongs after start_scene.
    void expect_bindings_resolve() {
        for (SceneObject* root : engine.roots())
            EXPECT_EQ(UiBindings::problems(*root), std::vector<std::string>{}) << root->name();
    }

    std::unique_ptr<PrefStore> store;
    RecordedLinkOpener links;
    // Has to stay above backend, pointers and finger: members are built in declaration order and
    // destroyed in reverse, so the engine exists for as long as the objects that were given it.
    Engine engine;
    HeadlessBackend backend;
    PointerDispatcher pointers;
    Finger finger;
};

// Takes the same five pairs of elements through English, Arabic and English again. The last pass
// matters as much as the second: a mirroring that added up, or was not undone, would show there.
TEST_F(MenuScenesTest, ARightToLeftLanguageMirrorsRowsArrowsAndBarsAndUsesOneDigitSystem) {
    // With a language already saved the scene opens on the main menu and not on the language
    // chooser; 1 gives the English layout that the first comparison expects.
    keys::language_selected.write(1);
    engine.start_scene("main_menu");
    backend.frames(2);
    // Reads the horizontal centre from the layout as it is now, so a frame is run after a language
    // change before it is used. It also measures elements on panels that are not open, as several
    // of the pairs are.
    const auto x_of = [&](const std::string& path) {
        return at(path).get<UiRect>()->screen_rect().centre().x;
    };
    // In each pair the first element is the one further left in English, so a single comparison
    // per pair, turned round for Arabic, covers the buttons, arrows and store row.
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {
        {"MenuCanvas/MainMenu/LanguageButton", "MenuCanvas/MainMenu/ExitButton"},
        {"MenuCanvas/MainMenu/SettingsButton", "MenuCanvas/MainMenu/WeaponsButton"},
        {"MenuCanvas/LevelSelection/PrevButton", "MenuCanvas/LevelSelection/NextButton"},
        {"MenuCanvas/WeaponSelection/PrevButton", "MenuCanvas/WeaponSelection/NextButton"},
        {"MenuCanvas/ItemStore/Tab0/Pack1/Picture", "MenuCanvas/ItemStore/Tab0/Pack1/Count"}};
    for (const auto& p : pairs)
        EXPECT_LT(x_of(p.first), x_of(p.second)) << "English reads left to right: " << p.first;
    EXPECT_EQ(TextDirection::display_digits("12 / 5"), "12 / 5");

    // The chooser is opened directly instead of through the LanguageButton; it has to be active
    // and have had a frame before its buttons can be tapped.
    at("MenuCanvas/Languages").set_active(true);
    backend.frames(1);
    tap("MenuCanvas/Languages/ArabicButton");
    backend.frames(1);
    ASSERT_TRUE(TextDirection::right_to_left());
    for (const auto& p : pairs)
        EXPECT_GT(x_of(p.first), x_of(p.second)) << "Arabic reads right to left: " << p.first;
    // Every number in Arabic's own digits, as the translated texts write them.
    EXPECT_EQ(TextDirection::display_digits("12 / 5"), "\u0661\u0662 / \u0665");
    // A tap lands where the button is drawn.
    at("MenuCanvas/MainMenu").set_active(false);
    // The main menu was switched off just before, so the two panels are not open at once while the
    // arrows are tapped. Next followed by previous brings the level page back to where it started.
    at("MenuCanvas/LevelSelection").set_active(true);
    backend.frames(1);
    tap("MenuCanvas/LevelSelection/NextButton");
    tap("MenuCanvas/LevelSelection/PrevButton");
    at("MenuCanvas/LevelSelection").set_active(false);

    at("MenuCanvas/Languages").set_active(true);
    backend.frames(1);
    tap("MenuCanvas/Languages/EnglishButton");
    backend.frames(1);
    EXPECT_FALSE(TextDirection::right_to_left());
    for (const auto& p : pairs)
        EXPECT_LT(x_of(p.first), x_of(p.second)) << "back to English: " << p.first;
}

TEST_F(MenuScenesTest, ButtonsAndValuesCarryTheGamesOwnIconsAndTheRateButtonSwapsItsOwn) {
    keys::yes_no_rate_us.write(1); // not asked yet
    engine.start_scene("main_menu");
    backend.frames(2);
    const struct {
        const char* path;
        const char* icon;
    } cases[] = {
        {"MenuCanvas/MainMenu/PlayButton", "play"},
        {"MenuCanvas/MainMenu/SettingsButton", "settings"},
        {"MenuCanvas/MainMenu/CoinsButton", "coins"},
        {"MenuCanvas/MainMenu/WeaponsButton", "weapon"},
        {"MenuCanvas/MainMenu/LanguageButton", "language"},
        {"MenuCanvas/MainMenu/RateButton", "rate"},
        {"MenuCanvas/MainMenu/ShareButton", "share"},
        {"MenuCanvas/MainMenu/PrivacyButton", "lock"},
        {"MenuCanvas/MainMenu/RemoveAdsButton", "no_ads"},
        {"MenuCanvas/MainMenu/Coins", "coins"},
        {"MenuCanvas/Settings/Options/MusicButtonCaption", "music"},
        {"MenuCanvas/Settings/Options/SoundButtonCaption", "sound"},
        {"MenuCanvas/LevelSelection/Page/Level2/Locked", "lock"},
    };
    const std::filesystem::path folder = game_data_dir() / "icons";
    // Checks two things per button: that it names the expected icon, and that a picture of that
    // name lies in the game data. The first alone would pass for an icon that cannot be drawn.
    for (const auto& c : cases) {
        const UiIcon* icon = at(c.path).get<UiIcon>();
        ASSERT_NE(icon, nullptr) << c.path;
        EXPECT_EQ(icon->name, c.icon) << c.path;
        EXPECT_TRUE(std::filesystem::exists(folder / (icon->name + ".svg"))) << c.path;
    }
    // Every icon any panel names is one of the game's pictures, each weapon its own.
    std::set<std::string> named;
    // A std::function because the lambda calls itself, which a lambda held in auto cannot do by
    // its own name. It walks children whether or not they are active, so icons on closed panels
    // are collected too.
    const std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
        if (const UiIcon* icon = o.get<UiIcon>()) named.insert(icon->name);
        for (const auto& c : o.children())
            collect(*c);
    };
    for (SceneObject* root : engine.roots())
        collect(*root);
    for (const std::string& name : named)
        EXPECT_TRUE(std::filesystem::exists(folder / (name + ".svg"))) << name;
    // Looking for five different names in the set shows that no two weapons share one picture in
    // place of their own.
    for (const char* weapon : {"weapon_1", "weapon_2", "weapon_3", "weapon_4", "weapon_5"})
        EXPECT_TRUE(named.count(weapon)) << weapon;
    // The caption moves clear of the icon: it no longer covers the button's left end.
    const ScreenRect button = at("MenuCanvas/MainMenu/SettingsButton").get<UiRect>()->screen_rect();
    // The caption is a child of the button with its own rectangle, so the space left for the icon
    // can be measured as the distance between the two left edges; it has to be more than 20
    // pixels.
    const ScreenRect caption =
        at("MenuCanvas/MainMenu/SettingsButton/Text").get<UiRect>()->screen_rect();
    EXPECT_GT(caption.min.x, button.min.x + 20.0f);

    // Once the player declined to rate, the rate button offers more games, with their icon.
    keys::yes_no_rate_us.write(0);
    // Called directly, without a tap or a frame, so the icon has to change within the call itself.
    // The saved 0 has to be written first, as the method decides by it.
    at("MenuCanvas/MainMenu/RateButton").get<rate_us_check>()->Do_Rate_Us_Things();
    EXPECT_EQ(at("MenuCanvas/MainMenu/RateButton").get<UiIcon>()->name, "play");
}

// Checks the scene's wiring before the first frame, then what the player sees after it, and
// finally that a second start does not double the object that outlives scenes.
TEST_F(MenuScenesTest, ThePreloadingSceneHoldsItsDialogBarAndKeptAdObject) {
    // Capturing starts before the scene does, so messages logged while it loads are included in
    // the check for "cannot" at the end of the test.
    LogCapture log;
    engine.start_scene("preloading");
    expect_bindings_resolve();
    auto* preloader = engine.find_object_of_type<preloadingscene>();
    ASSERT_NE(preloader, nullptr);
    SceneObject* ads = engine.find_with_tag("ads_obj");
    ASSERT_NE(ads, nullptr);
    // Being kept is what lets this object outlive a change of scene; the second start below
    // depends on it.
    EXPECT_TRUE(ads->kept());
    EXPECT_NE(ads->get<AdManager>(), nullptr);
    EXPECT_EQ(preloader->ads_obj.get(), ads);
    EXPECT_NE(engine.find_with_tag("MainCamera"), nullptr);
    backend.frame();
    EXPECT_TRUE(shows("PreloadCanvas/ConsentDialog/Box/YesButton"));
    EXPECT_TRUE(shows("PreloadCanvas/ConsentDialog/Box/NoButton"));
    EXPECT_FALSE(shows("PreloadCanvas/LoadingPanel"));

    // Visiting the scene again keeps the one ad object.
    engine.start_scene("preloading");
    // The pointer taken before the restart may still be compared because the object was kept. The
    // count rules out a second copy, and the new preloader has to refer to the old object.
    EXPECT_EQ(engine.find_all_with_tag("ads_obj").size(), 1u);
    EXPECT_EQ(engine.find_object_of_type<preloadingscene>()->ads_obj.get(), ads);
    EXPECT_FALSE(log.contains("cannot"));
}

TEST_F(MenuScenesTest, TheMainMenuStandsOverTheArenaAtDuskWhereADragTurnsTheSoldierInFront) {
    keys::language_selected.write(1);
    engine.start_scene("main_menu");
    backend.frames(2);
    ASSERT_TRUE(shows("MenuCanvas/MainMenu"));

    // A low sun and a painted sky.
    const SceneLighting* lighting = engine.find_object_of_type<SceneLighting>();
    ASSERT_NE(lighting, nullptr);
    EXPECT_TRUE(lighting->light.painted_sky);
    EXPECT_TRUE(lighting->light.backdrop);
    // Normalising leaves just the angle to count. A height of 0.3 on a unit vector is the sine of
    // about 17 degrees, so the sun may stand no higher than that above the horizon.
    EXPECT_LT(glm::normalize(lighting->light.sun_direction).y, 0.3f);
    // Soldiers idling across the yard, in the camera's view, the turned one among them.
    std::vector<PosedModel*> soldiers;
    at("MenuSquad").get_all_in_children<PosedModel>(soldiers);
    EXPECT_GE(soldiers.size(), 4u);
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // A point behind the camera can still yield x and y inside the window, so z is checked as
    // well; a positive z means in front. The point tested is the soldier's origin, not his whole
    // body.
    for (const PosedModel* s : soldiers) {
        EXPECT_EQ(s->model, "soldier_yard");
        const glm::vec3 p = camera->world_to_screen_point(s->transform().position());
        EXPECT_GT(p.z, 0.0f) << s->object().name();
        EXPECT_TRUE(p.x > 0 && p.x < Screen::width() && p.y > 0 && p.y < Screen::height())
            << s->object().name();
    }

    // The soldier in front stands clear of the buttons: a drag across him turns him.
    SceneObject& hero = at("MenuSquad/Character");
    ASSERT_NE(hero.get<RotatingCharacters>(), nullptr);
    // The origin is raised by 1.2 units so that the drag begins on the body and not at the feet.
    const glm::vec3 chest =
        camera->world_to_screen_point(hero.transform().position() + glm::vec3(0, 1.2f, 0));
    const glm::vec2 on_him(chest.x, chest.y);
    // No interface element may lie under the starting point, since a button there would take the
    // touch before it could count as a drag on the soldier.
    EXPECT_EQ(UiLayout::hit(UiLayout::lay_out(), on_him), nullptr);
    const glm::quat before = hero.transform().local_rotation();
    ScriptedInput::touch_down(0, on_him);
    backend.frame();
    // The drag goes 30 pixels to the right and is expected to turn him by -10 degrees about the
    // vertical axis, a third of a degree per pixel.
    ScriptedInput::touch_move(0, on_him + glm::vec2(30, 0));
    backend.frame();
    ScriptedInput::touch_up(0);
    // Two more frames pass after the release, so a turn that carried on without the finger would
    // miss the expected angle.
    backend.frames(2);
    const glm::quat turned = before * glm::angleAxis(glm::radians(-10.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. A value of 1 then means equal rotations.
    EXPECT_NEAR(std::fabs(glm::dot(hero.transform().local_rotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(MenuScenesTest, TheMainMenuHoldsEveryPanelUnderItsNameWithItsBindings) {
    LogCapture log;
    engine.start_scene("main_menu");
    expect_bindings_resolve();
    auto* menu = engine.find_object_of_type<main_menu_1>();
    ASSERT_NE(menu, nullptr);
    // Holds pointers to the menu's own handles beside the names of the objects they should refer
    // to. A panel added to the menu needs a row here to be covered.
    const std::vector<std::pair<const ObjectHandle*, const char*>> panels = {
        {&menu->main_menu_panel, "MainMenu"},
        {&menu->setting_menu_panel, "Settings"},
        {&menu->level_selection_panel, "LevelSelection"},
        {&menu->Weapon_Selection, "WeaponSelection"},
        {&menu->Weapon_Upgrade_panel, "WeaponUpgrade"},
        {&menu->languages_panel, "Languages"},
        {&menu->store_panel, "ItemStore"},
        {&menu->nec_panel, "CoinPacks"},
        {&menu->rate_us_panel, "RatePrompt"},
        {&menu->share_panel, "Share"},
        {&menu->reward_panel, "Reward"},
        {&menu->loading_panel, "Loading"},
    };
    // Two steps per panel: the handle has to be bound at all, and it has to be bound to the very
    // object found under that path. Two handles swapped by mistake would pass the first and fail
    // the second.
    for (const auto& [handle, name] : panels) {
        ASSERT_NE(handle->get(), nullptr) << name;
        EXPECT_EQ(handle->get(), engine.find_path(std::string("MenuCanvas/") + name)) << name;
    }
    EXPECT_EQ(menu->want_to_rate.get(), engine.find_path("MenuCanvas/RatePrompt/Body/WantToRate"));
    EXPECT_EQ(at("MenuCanvas/ItemStore").tag(), "store");
    EXPECT_EQ(at("MenuCanvas/CoinPacks").tag(), "nec");
    EXPECT_NE(at("MenuCanvas/Loading").get<loading_text>(), nullptr);

    backend.frame();
    // First start ever: the language chooser.
    EXPECT_TRUE(shows("MenuCanvas/Languages"));
    EXPECT_FALSE(shows("MenuCanvas/MainMenu"));
    // The choice is saved and the main menu opens within the tap itself; no frame is run before
    // the checks that follow.
    tap("MenuCanvas/Languages/SpanishButton");
    EXPECT_EQ(keys::language_selected.read(), 2);
    EXPECT_TRUE(shows("MenuCanvas/MainMenu"));
    EXPECT_FALSE(log.contains("cannot"));
}

TEST_F(MenuScenesTest, TheLevelPagesListFortyLevelsWithTheirLocks) {
    keys::language_selected.write(1);
    // Twelve open levels put the border between open and locked in the middle of page 2, so that
    // page shows open, current and locked slots together.
    keys::levels_unlocked.write(12);
    engine.start_scene("main_menu");
    backend.frame();
    tap("MenuCanvas/MainMenu/PlayButton");
    ASSERT_TRUE(shows("MenuCanvas/LevelSelection"));
    auto* grid = engine.find_object_of_type<level_next_controller>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->LevelsInPanel, 8);
    EXPECT_EQ(grid->TotalPanels, 5);
    // The selection opens on the page of the newest open level: with 8 slots a page, level 12 lies
    // on page 2, which holds 9 to 16.
    EXPECT_EQ(grid->count, 2);
    EXPECT_TRUE(shows("MenuCanvas/LevelSelection/Mission1/Open"));
    EXPECT_TRUE(shows("MenuCanvas/LevelSelection/Mission2/Locked"));

    // Back to page 1 and through all five pages: levels 1 to 40, open up to 12, 12 current.
    tap("MenuCanvas/LevelSelection/PrevButton");
    // Gathers one letter per slot over all pages: x for locked, o for open, c for open and
    // current. The 40 letters are compared in one go, so a failure shows the whole pattern.
    std::string looks;
    std::vector<std::string> numbers;
    for (int page = 1; page <= 5; ++page) {
        EXPECT_EQ(grid->count, page);
        for (int s = 1; s <= 8; ++s) {
            const std::string slot = "MenuCanvas/LevelSelection/Page/Level" + std::to_string(s);
            const bool open = shows(slot + "/Unlocked");
            // Exactly one of the two faces may show; both or neither fails here.
            EXPECT_NE(open, shows(slot + "/Locked")) << slot;
            looks += !open ? 'x' : shows(slot + "/Unlocked/Recent") ? 'c' : 'o';
            // The number label exists once under each face, so the one belonging to the visible
            // face has to be read.
            numbers.push_back(at(open ? slot + "/Unlocked/Open/Number" : slot + "/Locked/Number")
                                  .get<TextLabel>()
                                  ->text);
        }
        // Also tapped after the fifth page, where it wraps round; that is why the count is 1 again
        // after the loop.
        tap("MenuCanvas/LevelSelection/NextButton");
    }
    EXPECT_EQ(grid->count, 1);
    // 11 open levels, the current twelfth and 28 locked ones make the 40 slots.
    EXPECT_EQ(looks, std::string(11, 'o') + "c" + std::string(28, 'x'));
    // Every page lists the first mission's levels, and the badges say which levels each holds.
    EXPECT_EQ(at("MenuCanvas/LevelSelection/Mission1/Levels").get<TextLabel>()->text, "1 – 40");
    EXPECT_EQ(at("MenuCanvas/LevelSelection/Mission2/Levels").get<TextLabel>()->text, "41 – 80");
    EXPECT_EQ(at("MenuCanvas/LevelSelection/Mission3/Levels").get<TextLabel>()->text, "81 – 120");
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(numbers[static_cast<size_t>(n - 1)], std::to_string(n));

    // On page 2 a locked level only sounds and shakes; an open one starts.
    tap("MenuCanvas/LevelSelection/NextButton");
    EXPECT_EQ(at("MenuCanvas/LevelSelection/PageLabel").get<TextLabel>()->text, "2 / 5");
    UiRect& lock = *at("MenuCanvas/LevelSelection/Page/Level8/Locked").get<UiRect>();
    // A copy, because the shake changes the position in place and the resting value is needed for
    // both checks below.
    const glm::vec2 rest = lock.anchored_position;
    tap("MenuCanvas/LevelSelection/Page/Level8/Locked");
    // Keeps the widest swing over 15 frames. A single frame might catch the slot just as it passes
    // through its resting place.
    float swing = 0.0f;
    for (int f = 0; f < 15; ++f) {
        backend.frame();
        swing = std::max(swing, std::abs(lock.anchored_position.x - rest.x));
    }
    EXPECT_GT(swing, 4.0f) << "the locked slot shakes";
    backend.frames(30);
    // Compared exactly and not within a tolerance, so a shake that left a small offset behind,
    // which repeated taps would add up, is caught.
    EXPECT_EQ(lock.anchored_position, rest) << "and comes to rest where it was";
    EXPECT_TRUE(shows("MenuCanvas/LevelSelection"));
    EXPECT_EQ(GameManager::level_no, 1);
    tap("MenuCanvas/LevelSelection/Page/Level3/Unlocked");
    // Slot 3 on page 2 stands for level (2 - 1) * 8 + 3 = 11. The check before it showed the
    // number still at the 1 set by reset(), so the locked slot had not changed it.
    EXPECT_EQ(GameManager::level_no, 11);
    EXPECT_TRUE(shows("MenuCanvas/Loading"));
}

TEST_F(MenuScenesTest, TheRewardPanelsTextAmountAndOkButtonKeepApart) {
    keys::language_selected.write(1);
    engine.start_scene("main_menu");
    backend.frame();
    engine.find_path("MenuCanvas/MainMenu")->set_active(false);
    // The panel is switched on directly, as no reward is earned here; the main menu is closed
    // first, and the frame after lets the layout settle.
    engine.find_path("MenuCanvas/Reward")->set_active(true);
    backend.frame();
    const char* parts[] = {"MenuCanvas/Reward/Body/Text", "MenuCanvas/Reward/Body/Amount",
                           "MenuCanvas/Reward/Body/OkButton"};
    std::vector<ScreenRect> rects;
    for (const char* path : parts) {
        SceneObject* o = engine.find_path(path);
        ASSERT_TRUE(o && o->active_in_hierarchy()) << path;
        rects.push_back(o->get<UiRect>()->screen_rect());
    }
    // Starting b at a + 1 compares each pair once. One part has to end, vertically, where the
    // other begins or before; parts that merely stand side by side at the same height fail.
    for (size_t a = 0; a < rects.size(); ++a)
        for (size_t b = a + 1; b < rects.size(); ++b)
            EXPECT_TRUE(rects[a].max.y <= rects[b].min.y || rects[b].max.y <= rects[a].min.y)
                << parts[a] << " and " << parts[b] << " overlap";
}

// Either paging button turns the page with a fade: the new page comes up from faint, slots and
// all, and stands at full strength once the turn is over.
TEST_F(MenuScenesTest, TurningALevelPageFadesTheNewPageIn) {
    keys::language_selected.write(1);
    engine.start_scene("main_menu");
    backend.frame();
    tap("MenuCanvas/MainMenu/PlayButton");
    ASSERT_TRUE(shows("MenuCanvas/LevelSelection"));
    // Takes the opacity the layout works out for the object at 1280 by 720. The fallback of -1
    // would satisfy the "less than" checks below, so a missing object is recorded as a failure of
    // its own.
    auto opacity = [&](const std::string& path) {
        const SceneObject* o = engine.find_path(path);
        for (const UiNode& n : UiLayout::lay_out({1280, 720}))
            if (n.object == o) return n.opacity;
        ADD_FAILURE() << path << " is not laid out";
        return -1.0f;
    };
    backend.frames(30); // the panel's own fade as it opens
    EXPECT_FLOAT_EQ(opacity("MenuCanvas/LevelSelection/Page"), 1.0f);
    // Each turn ends after 30 further frames at full strength, so the second button starts from
    // the same state as the first.
    for (const char* button : {"NextButton", "PrevButton"}) {
        SCOPED_TRACE(button);
        tap(std::string("MenuCanvas/LevelSelection/") + button);
        backend.frames(4);
        EXPECT_LT(opacity("MenuCanvas/LevelSelection/Page"), 0.6f);
        // A slot is measured as well as the page, since a fade on the page has to reach the
        // children laid out on it.
        EXPECT_LT(opacity("MenuCanvas/LevelSelection/Page/Level1"), 0.6f);
        EXPECT_FLOAT_EQ(opacity("MenuCanvas/LevelSelection/PrevButton"), 1.0f)
            << "only the page turns";
        backend.frames(30);
        EXPECT_FLOAT_EQ(opacity("MenuCanvas/LevelSelection/Page"), 1.0f);
    }
}

// A weapon card shown chosen: its tag sits inside the card, clear of the name and every other
// part shown with it (a long name once ran under the tag).
TEST_F(MenuScenesTest, APanelFadesInAsItOpensAndTakesTapsAtOnce) {
    keys::language_selected.write(1); // chosen already: the main menu opens first
    engine.start_scene("main_menu");
    // Lets the main menu finish its own opening fade, so the loop starts from an opacity of 1.
    backend.frames(30);
    // Gives -1 for an object that is not laid out. The check that the early value is above 0 keeps
    // this from passing as a faint panel.
    auto opacity = [&](const std::string& path) {
        const SceneObject* o = engine.find_path(path);
        for (const UiNode& n : UiLayout::lay_out({1280, 720}))
            if (n.object == o) return n.opacity;
        return -1.0f;
    };
    // Each row opens its panel from the main menu and comes back to it, so a round ends in the
    // state the next one needs.
    const struct {
        const char* open;
        const char* panel;
        const char* back;
    } cases[] = {
        {"MenuCanvas/MainMenu/SettingsButton", "MenuCanvas/Settings",
         "MenuCanvas/Settings/BackButton"},
        {"MenuCanvas/MainMenu/PlayButton", "MenuCanvas/LevelSelection",
         "MenuCanvas/LevelSelection/BackButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        EXPECT_FLOAT_EQ(opacity("MenuCanvas/MainMenu"), 1.0f);
        tap(c.open);
        ASSERT_TRUE(shows(c.panel));
        // Few enough frames that the fade is still under way; after 30 frames it is expected to be
        // over.
        backend.frames(3);
        const float early = opacity(c.panel);
        EXPECT_GT(early, 0.0f);
        EXPECT_LT(early, 0.8f) << "it fades in";
        EXPECT_LT(opacity(std::string(c.back)), 0.8f) << "with everything on it";
        // Its controls are where they will stay: a tap lands while it still fades.
        tap(c.back);
        EXPECT_TRUE(shows("MenuCanvas/MainMenu"));
        EXPECT_LT(opacity("MenuCanvas/MainMenu"), 0.8f) << "the main menu fades in as it returns";
        backend.frames(30);
        EXPECT_FLOAT_EQ(opacity("MenuCanvas/MainMenu"), 1.0f);
    }
}

TEST_F(MenuScenesTest, TheChosenTagKeepsClearOfTheWeaponCardsOtherParts) {
    keys::language_selected.write(1);
    engine.start_scene("main_menu");
    backend.frame();
    // Strict comparisons, so rectangles that only share an edge do not count as overlapping.
    auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("weapon " + std::to_string(n));
        // Makes weapon n both owned and chosen before the panel is opened, because the panel has
        // to come up on that weapon's card with its tag showing.
        keys::weapons_unlocked.write(n, 1);
        keys::weapon_sel_1.write(n);
        tap("MenuCanvas/MainMenu/WeaponsButton");
        backend.frames(2);
        const std::string card_path = "MenuCanvas/WeaponSelection/Weapon" + std::to_string(n);
        const SceneObject& card = at(card_path);
        ASSERT_TRUE(card.active_in_hierarchy());
        ASSERT_TRUE(shows(card_path + "/Chosen"));
        const ScreenRect whole = card.get<UiRect>()->screen_rect();
        const ScreenRect tag = at(card_path + "/Chosen").get<UiRect>()->screen_rect();
        // All four edges are compared, so the tag may touch the card's border but not cross it.
        EXPECT_TRUE(tag.min.x >= whole.min.x && tag.max.x <= whole.max.x &&
                    tag.min.y >= whole.min.y && tag.max.y <= whole.max.y)
            << "the tag reaches past the card";
        // Counts the parts really compared. Without it the overlap check would pass on a card
        // whose parts were hidden or renamed, having compared nothing.
        int others = 0;
        for (const auto& c : card.children()) {
            // Leaves out the tag itself, parts that are not shown, and children without a
            // rectangle to compare.
            if (c->name() == "Chosen" || !c->active_in_hierarchy() || !c->get<UiRect>()) continue;
            ++others;
            EXPECT_FALSE(overlap(tag, c->get<UiRect>()->screen_rect()))
                << "the tag and " << c->name() << " overlap";
        }
        EXPECT_GE(others, 5) << "name, three numbers, stat rows and the owned face";
        // Back to the main menu, since the next round starts by tapping its weapons button.
        tap("MenuCanvas/WeaponSelection/BackButton");
        backend.frames(2);
    }
}

TEST_F(MenuScenesTest, SettingsSwitchesAndTheStoreRoundTrip) {
    keys::language_selected.write(1);
    engine.start_scene("main_menu");
    backend.frame();
    tap("MenuCanvas/MainMenu/SettingsButton");
    ASSERT_TRUE(shows("MenuCanvas/Settings"));
    EXPECT_TRUE(shows("MenuCanvas/Settings/Options/MusicButton/On"));
    // The saved word tells whether the music is muted, not whether it plays: the first tap turns
    // it from on to off and stores "yes", with the volume at 0. The second tap stores "no".
    tap("MenuCanvas/Settings/Options/MusicButton");
    EXPECT_EQ(keys::Music.read(), "yes");
    EXPECT_TRUE(shows("MenuCanvas/Settings/Options/MusicButton/Off"));
    EXPECT_FLOAT_EQ(keys::music_value.read(), 0.0f);
    tap("MenuCanvas/Settings/Options/MusicButton");
    EXPECT_EQ(keys::Music.read(), "no");
    tap("MenuCanvas/Settings/Options/SoundButton");
    EXPECT_EQ(keys::Sound.read(), "yes");
    // The mute flag has to follow the saved word at once, as both are set by the same tap.
    EXPECT_TRUE(GameManager1::isSoundMute);

    tap("MenuCanvas/Settings/Options/StoreButton");
    EXPECT_TRUE(shows("MenuCanvas/ItemStore"));
    EXPECT_FALSE(shows("MenuCanvas/Settings"));
    // The store was opened from the settings, so its back button has to return there and not to
    // the main menu.
    tap("MenuCanvas/ItemStore/BackButton");
    EXPECT_TRUE(shows("MenuCanvas/Settings"));
    tap("MenuCanvas/Settings/BackButton");
    EXPECT_TRUE(shows("MenuCanvas/MainMenu"));

    // The exit button leads to the rating prompt first. Answering yes stores 1, staying returns to
    // the main menu, and the game must not have asked to quit along the way.
    tap("MenuCanvas/MainMenu/ExitButton");
    EXPECT_TRUE(shows("MenuCanvas/RatePrompt/Body/WantToRate/YesButton"));
    tap("MenuCanvas/RatePrompt/Body/WantToRate/YesButton");
    EXPECT_EQ(keys::yes_no_rate_us.read(), 1);
    tap("MenuCanvas/RatePrompt/Body/StayButton");
    EXPECT_TRUE(shows("MenuCanvas/MainMenu"));
    EXPECT_FALSE(Application::quit_requested());
}

TEST_F(MenuScenesTest, TheMissionBadgesStandClearOfTheTitleAndTheLevelTilesAtEveryWindowSize) {
    keys::language_selected.write(1);
    engine.start_scene("main_menu");
    backend.frame();
    tap("MenuCanvas/MainMenu/PlayButton");
    backend.frames(40); // the page's turn and the panel's motion settle
    ASSERT_TRUE(shows("MenuCanvas/LevelSelection"));
    const std::string root = "MenuCanvas/LevelSelection/";
    // Sorts the parts into those above the level tiles and those below. The tiles are then checked
    // against both groups, with y growing upwards on the screen.
    std::vector<std::string> above{root + "TitleBand"}, tiles, below{root + "PageLabel"};
    for (int m = 1; m <= 3; ++m) {
        const std::string badge = root + "Mission" + std::to_string(m);
        // The empty string stands for the badge itself. Open and locked captions are both listed,
        // whichever face is showing, so the spacing also holds once a mission is unlocked.
        for (const char* part : {"", "/Open/Text", "/Locked/Text", "/Levels"})
            above.push_back(badge + part);
    }
    for (int s = 1; s <= 8; ++s)
        tiles.push_back(root + "Page/Level" + std::to_string(s));
    // Works out the rectangle for a window size passed in, so the window itself need not be
    // resized. A missing path is recorded as a failure and yields an empty rectangle, which lets
    // the remaining checks run.
    const auto rect = [&](const std::string& path, glm::vec2 screen) {
        const SceneObject* o = engine.find_path(path);
        EXPECT_TRUE(o) << path;
        return o ? o->get<UiRect>()->frame(screen).screen_rect() : ScreenRect{};
    };
    // Covers a 4:3 window and two 16:9 ones. The gap scales with the width: 7.5 pixels at 800, 12
    // at 1280 and 18 at 1920.
    for (const glm::vec2 screen :
         {glm::vec2(800, 600), glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        // At least 12 of the layout's units (pixels at 1280 wide) between rows.
        const float gap = 12.0f * screen.x / 1280.0f;
        for (const std::string& t : tiles) {
            const ScreenRect tile = rect(t, screen);
            for (const std::string& a : above) {
                const ScreenRect r = rect(a, screen);
                // The half pixel taken off the gap allows for rounding in the layout.
                EXPECT_GE(r.min.y - tile.max.y, gap - 0.5f)
                    << a << " comes down to " << t << " at " << screen.x << "x" << screen.y;
            }
            for (const std::string& b : below)
                EXPECT_GE(tile.min.y - rect(b, screen).max.y, gap - 0.5f)
                    << b << " comes up to " << t << " at " << screen.x << "x" << screen.y;
        }
        // Between title band and badge no gap is demanded, merely that they do not overlap.
        const ScreenRect band = rect(root + "TitleBand", screen);
        for (int m = 1; m <= 3; ++m)
            EXPECT_GE(band.min.y - rect(root + "Mission" + std::to_string(m), screen).max.y, 0.0f)
                << "the badge reaches into the title's band";
    }
}

TEST_F(MenuScenesTest, TheKeysCardListsEveryKeyAsThePlayerBoundIt) {
    keys::language_selected.write(1);
    // Bound before the scene starts, and asserted because a refused binding would leave jump on
    // its old key and make the checks below meaningless.
    ASSERT_EQ(KeyBindings::bind(KeyAction::jump, Key::j).refusal, KeyBindings::Refusal::none);
    engine.start_scene("main_menu");
    backend.frame();
    tap("MenuCanvas/MainMenu/SettingsButton");
    // Set through the toggle itself and not by a tap, so this test depends on what the switch does
    // and not on where it is drawn.
    engine.find_path("MenuCanvas/Settings/KeysToggle")->get<Toggle>()->set_on(true);
    backend.frame();
    ASSERT_TRUE(shows("MenuCanvas/Settings/KeysCard"));
    // Returns a visible marker when the label is missing, so the search below fails with that
    // marker in its output instead of following a null pointer.
    const auto column = [&](const char* name) {
        const SceneObject* o =
            engine.find_path(std::string("MenuCanvas/Settings/KeysCard/") + name);
        const TextLabel* t = o ? o->get<TextLabel>() : nullptr;
        return t ? t->text : std::string("<none>");
    };
    // Both columns are joined, so a line may move from one to the other without breaking the test;
    // the line break keeps the end of one from running into the start of the other.
    const std::string card = column("Left") + "\n" + column("Right");
    for (const char* line : {"J   JUMP", "W   MOVE FORWARD", "H   MEDIC KIT", "TAB   SWITCH WEAPON",
                             "B   AUTO FIRE", "ESC   PAUSE AND BACK", "F11   FULL SCREEN"})
        EXPECT_NE(card.find(line), std::string::npos) << line << " in:\n" << card;
    EXPECT_EQ(card.find("SPACE"), std::string::npos) << "jump is no longer on Space";
}

TEST_F(MenuScenesTest, TheGraphicsButtonStepsThroughItsChoicesAndSavesEach) {
    keys::language_selected.write(1);
    engine.start_scene("main_menu");
    backend.frame();
    tap("MenuCanvas/MainMenu/SettingsButton");
    const std::string button = "MenuCanvas/Settings/Options/GraphicsButton";
    EXPECT_TRUE(shows(button + "/High")) << "high when nothing is saved";
    EXPECT_FALSE(shows(button + "/Low"));
    // With nothing saved the button shows High, so the first tap already wraps to Low. The saved
    // numbers go 0, 1, 2 and back to 0, which covers the wrap a second time from a stored value.
    const struct {
        int saved;
        const char* face;
    } steps[] = {{0, "Low"}, {1, "Medium"}, {2, "High"}, {0, "Low"}};
    // After each tap the saved number and the face have to agree, and the other two faces have to
    // be hidden.
    for (const auto& s : steps) {
        tap(button);
        EXPECT_EQ(keys::graphics_quality.read(), s.saved);
        EXPECT_TRUE(shows(button + "/" + s.face)) << s.face;
        for (const char* other : {"Low", "Medium", "High"})
            if (std::string(other) != s.face) {
                EXPECT_FALSE(shows(button + "/" + other)) << other;
            }
    }
    // A saved choice is what the panel shows next time.
    tap("MenuCanvas/Settings/BackButton");
    // The last tap saved 0, so Medium can appear only if the panel reads the key again as it
    // opens.
    keys::graphics_quality.write(1);
    tap("MenuCanvas/MainMenu/SettingsButton");
    EXPECT_TRUE(shows(button + "/Medium"));
}

TEST_F(MenuScenesTest, TheSoundOptionRowsSayTheirStateFlipItAndHandItToTheSoundDevice) {
    // Local to this test, so the global pointer to it is cleared on the last line, before the
    // object goes out of scope.
    RecordingAudioDevice sound;
    // Installed before the scene starts; otherwise the headphone choice handed on at the start
    // would not reach this recorder.
    AudioDevice::install(&sound);
    keys::language_selected.write(1);
    keys::audio_headphones.write(1); // saved by an earlier run
    engine.start_scene("main_menu");
    backend.frame();
    EXPECT_TRUE(sound.headphones()) << "the saved choice is handed on when the scene starts";
    tap("MenuCanvas/MainMenu/SettingsButton");
    const auto caption = [&](const char* row) {
        return at(std::string("MenuCanvas/Settings/Options/") + row + "/Text")
            .get<TextLabel>()
            ->text;
    };
    EXPECT_EQ(caption("HeadphonesButton"), "HEADPHONES: ON");
    EXPECT_EQ(caption("SoundQualityButton"), "SOUND QUALITY: HIGH");
    // The presses alternate between the rows, and each step checks both settings, so a row that
    // also changed its neighbour's value would be caught. The sequence ends on and high, as it
    // began.
    const struct {
        const char* row;
        const char* said;
        bool headphones;
        const char* quality;
    } presses[] = {{"HeadphonesButton", "HEADPHONES: OFF", false, "high"},
                   {"SoundQualityButton", "SOUND QUALITY: LOW", false, "low"},
                   {"HeadphonesButton", "HEADPHONES: ON", true, "low"},
                   {"SoundQualityButton", "SOUND QUALITY: HIGH", true, "high"}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.said);
        // Taken before the tap because clicks add up over the test; the difference shows that this
        // press sounded exactly once.
        const int clicks = sound.count("click");
        tap(std::string("MenuCanvas/Settings/Options/") + p.row);
        EXPECT_EQ(caption(p.row), p.said);
        EXPECT_EQ(keys::audio_headphones.read(), p.headphones ? 1 : 0);
        EXPECT_EQ(sound.headphones(), p.headphones);
        EXPECT_EQ(keys::audio_quality.read(), p.quality);
        EXPECT_EQ(sound.count("click"), clicks + 1);
    }
    // The rows speak the player's language.
    tap("MenuCanvas/Settings/BackButton");
    tap("MenuCanvas/MainMenu/LanguageButton");
    tap("MenuCanvas/Languages/GermanButton");
    tap("MenuCanvas/MainMenu/SettingsButton");
    EXPECT_EQ(caption("HeadphonesButton"), "KOPFHÖRER: AN");
    EXPECT_EQ(caption("SoundQualityButton"), "KLANGQUALITÄT: HOCH");
    AudioDevice::install(nullptr);
}

// The one test that goes through both menus and a level in a single run, starting from an empty
// store. Each stage relies on what the one before it saved, so the order of the steps is fixed.
TEST_F(MenuScenesTest, AWholeRunFromTheFirstStartIntoLevelOneAndBackToTheLevels) {
    LogCapture log;
    engine.start_scene(first_scene(engine));
    ASSERT_EQ(engine.active_scene(), "preloading");
    backend.frame();
    // An empty store counts as a first start, which hands out 10 coins; the same amount is read
    // from the main menu's label further down.
    EXPECT_EQ(keys::total_coins.read(), 10);
    tap("PreloadCanvas/ConsentDialog/Box/NoButton");
    EXPECT_EQ(keys::PlayerConsent.read(), 0);
    // The answer is passed on as the text "false", not as a number like the saved key, and it has
    // to be present, since an absent value would not compare equal.
    EXPECT_EQ(AdNetworkMetadata::get("gdpr", "consent"), std::optional<std::string>("false"));
    EXPECT_TRUE(shows("PreloadCanvas/LoadingPanel"));
    SceneObject* ads = engine.find_with_tag("ads_obj");
    ASSERT_NE(ads, nullptr);
    // The ads are started once even though consent was declined; the refusal goes along as
    // metadata.
    EXPECT_EQ(ads->get<AdManager>()->initialize_count(), 1);

    ASSERT_TRUE(wait_for_scene("main_menu", 6 * 60));
    EXPECT_EQ(engine.find_with_tag("ads_obj"), ads) << "the ad object is kept";
    backend.frame();
    tap("MenuCanvas/Languages/EnglishButton");
    EXPECT_EQ(at("MenuCanvas/MainMenu/Coins/Value").get<TextLabel>()->text, "10");
    tap("MenuCanvas/MainMenu/PlayButton");
    ASSERT_TRUE(shows("MenuCanvas/LevelSelection/Page/Level1/Unlocked"));
    // With nothing unlocked so far, the first level is the only one of these two that is open.
    EXPECT_FALSE(shows("MenuCanvas/LevelSelection/Page/Level2/Unlocked"));
    tap("MenuCanvas/LevelSelection/Page/Level1/Unlocked");
    EXPECT_EQ(GameManager::level_no, 1);
    EXPECT_TRUE(shows("MenuCanvas/Loading"));
    EXPECT_FALSE(shows("MenuCanvas/LevelSelection"));

    // Records the percentage label once per frame until the scene changes. The limit of 600
    // entries ends the loop if loading never finishes, and the assertion after it then fails.
    std::vector<std::string> percents;
    while (engine.active_scene() == "main_menu" && percents.size() < 600) {
        backend.frame();
        // Asked again because the frame just run may have switched to the level, where the label
        // no longer exists and at() would throw.
        if (engine.active_scene() == "main_menu")
            percents.push_back(at("MenuCanvas/Loading/Percentage").get<TextLabel>()->text);
    }
    ASSERT_EQ(engine.active_scene(), "1");
    // The display has to stand at 99 for exactly the number of frames the loading text declares,
    // no matter how the numbers before it were spaced.
    EXPECT_EQ(std::count(percents.begin(), percents.end(), "99"), loading_text::hold_frames);
    EXPECT_EQ(engine.find_with_tag("ads_obj"), ads);
    EXPECT_NE(engine.find_object_of_type<InGameGUI>(), nullptr);

    // The level's next button goes through its loading screen back to the level selection.
    backend.frame();
    // Calls the button's handler directly, so the level need not be played to its end to reach the
    // button.
    engine.find_object_of_type<InGameGUI>()->next_button_pressed();
    ASSERT_TRUE(wait_for_scene("main_menu", 5 * 60));
    // Going on raised the level from 1 to 2. The menu then has to open on the level selection
    // instead of its usual first panel, with the weapon selection flag down.
    EXPECT_EQ(GameManager::level_no, 2);
    backend.frame();
    EXPECT_TRUE(shows("MenuCanvas/LevelSelection"));
    EXPECT_FALSE(shows("MenuCanvas/MainMenu"));
    EXPECT_FALSE(GameManager1::make_weapon_selection);
    EXPECT_FALSE(log.contains("cannot"));
}

} // namespace
} // namespace th
