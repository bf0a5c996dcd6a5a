// The promotion pieces as the shipped scenes place them, tapped like a player: the game's own
// banner on the panels that ask for a banner, the privacy slide of the info button, the buttons of
// our own games, and the notice a link leaves on the screen.
#include "ads/custom_banner_timer.h"
#include "ads/links.h"
#include "ads/store_link.h"
#include "app/finger.h"
#include "app/scene_registry.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/app/application.h"
#include "platform/app/internet_reachability.h"
#include "platform/app/link_opener.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <gtest/gtest.h>

namespace th {
namespace {

class PromotionSceneTest : public ::testing::Test {
  protected:
    PromotionSceneTest() : store(PrefStore::in_memory()), backend(engine), pointers(engine), finger(backend) {
        Prefs::install(store.get());
        LinkOpener::install(&opened);
        InternetReachability::force(true);
        Random::seed(5);
        Time::set_scale(1.0f);
        Application::reset();
        GameManager::level_no = 1;
        keys::language_selected.write(1);
        register_game_scenes(engine);
        engine.start_scene("main_menu");
        backend.frames(2);
    }
    ~PromotionSceneTest() override {
        LinkOpener::install(nullptr);
        InternetReachability::force(std::nullopt);
        Prefs::install(nullptr);
        links::reset_statics();
    }
    bool shows(const std::string& path) {
        const SceneObject* o = engine.find_path(path);
        return o && o->active_in_hierarchy();
    }
    void tap(const std::string& path) { EXPECT_EQ(finger.tap(engine, path), "") << path; }
    const std::string& last_link() {
        static const std::string none;
        return opened.addresses().empty() ? none : opened.addresses().back();
    }

    std::unique_ptr<PrefStore> store;
    RecordedLinkOpener opened;
    Engine engine;
    HeadlessBackend backend;
    PointerDispatcher pointers;
    Finger finger;
};

TEST_F(PromotionSceneTest, TheOwnBannerShowsOnTheSettingsOnlyRotatesOpensTheGameItShowsAndCloses) {
    const std::string strip = "MenuCanvas/Settings/CustomBanner/Strip";
    ASSERT_TRUE(shows("MenuCanvas/MainMenu"));
    EXPECT_FALSE(shows(strip)) << "never over the main panel";
    tap("MenuCanvas/MainMenu/SettingsButton");
    backend.frames(1);
    ASSERT_TRUE(shows(strip));
    auto* banner = engine.find_path("MenuCanvas/Settings/CustomBanner")->get<custom_banner_timer>();
    ASSERT_TRUE(banner && banner->Called);
    const TextLabel* name = engine.find_path(strip + "/Name")->get<TextLabel>();
    const Image* icon = engine.find_path(strip + "/Icon")->get<Image>();
    // A minute on the settings: a game every 6 s (a draw may bring the same one again), its icon
    // and name together, never the game itself.
    std::vector<int> changes;
    std::string last = name->text;
    for (int f = 1; f <= 60 * 60; ++f) {
        backend.frames(1);
        ASSERT_GE(banner->rand, 1);
        EXPECT_EQ(name->text, banner->game_names[static_cast<size_t>(banner->rand)]);
        EXPECT_EQ(icon->sprite.name(), banner->game_images[static_cast<size_t>(banner->rand)].name());
        EXPECT_NE(banner->games_links[static_cast<size_t>(banner->rand)], store_link::own());
        if (name->text != last) changes.push_back(f);
        last = name->text;
    }
    ASSERT_GE(changes.size(), 4u);
    EXPECT_LE(changes.size(), 10u);
    for (int f : changes) EXPECT_EQ((f - changes[0]) % 360, 0) << "a change at frame " << f;
    tap(strip);
    EXPECT_EQ(last_link(), banner->games_links[static_cast<size_t>(banner->rand)]);
    EXPECT_EQ(last_link().rfind(store_link::of(""), 0), 0u);
    tap(strip + "/BannerClose");
    EXPECT_FALSE(shows(strip));
    EXPECT_FALSE(banner->Called);
    tap("MenuCanvas/Settings/BackButton");
    EXPECT_FALSE(shows(strip));
    // Ads removed: the panel opens without it.
    keys::RemoveAds.write(1);
    tap("MenuCanvas/MainMenu/SettingsButton");
    backend.frames(2);
    EXPECT_FALSE(shows(strip));
}

} // namespace
} // namespace th
