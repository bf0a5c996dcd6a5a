#pragma once
// Shared set-up for the menu tests: a fresh engine on the fixed-step headless backend, an
// in-memory saved state, recorded links, and the run's globals the menus read back at their
// start values; plus a behaviour that records the messages the menus send (UI sounds, picture
// swaps, purchase requests, health values) so tests can see who was told what.
#include "audio/game_manager1.h"
#include "level/game_manager.h"
#include "menus/main_menu_1.h"
#include "menus/preloadingscene.h"
#include "platform/app/application.h"
#include "platform/app/camera.h"
#include "platform/app/link_opener.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/app/screen.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_network_metadata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace th::testing {

/// Records every message it answers as "<name>" or "<name>:<argument>".
class MessageLog : public Behaviour {
    TH_BEHAVIOUR(MessageLog)
  public:
    std::vector<std::string> heard;

    void Click() { heard.push_back("Click"); }
    void play_back_sound() { heard.push_back("play_back_sound"); }
    void LockButton() { heard.push_back("LockButton"); }
    void sprite_swap() { heard.push_back("sprite_swap"); }
    void sprite_swap2() { heard.push_back("sprite_swap2"); }
    void buy_remove_ads() { heard.push_back("buy_remove_ads"); }
    void change_health(int v) { heard.push_back("change_health:" + std::to_string(v)); }
    void set_prev_panel(SceneObject* o) {
        heard.push_back("set_prev_panel:" + (o ? o->name() : "none"));
    }

    /// How many times `name` was heard.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& h : heard)
            n += h == name;
        return n;
    }
};

class MenuTest : public ::testing::Test {
  protected:
    MenuTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        LinkOpener::install(&links);
        reset_globals();
    }
    ~MenuTest() override {
        LinkOpener::install(nullptr);
        Prefs::install(nullptr);
        reset_globals();
    }
    /// The run's globals as a new run has them.
    static void reset_globals() {
        Random::seed(77);
        Time::set_scale(1.0f);
        Application::reset();
        Screen::reset();
        AdNetworkMetadata::reset();
        GameManager1::isMusicMute = false;
        GameManager1::isSoundMute = false;
        GameManager1::music_volume = 0.0f;
        GameManager1::sound_volume = 0.0f;
        GameManager1::make_weapon_selection = false;
        GameManager::level_no = 1;
        main_menu_1::mission_no = 0;
        preloadingscene::ignore_country = false;
    }
    /// A main camera whose log hears the UI sounds.
    MessageLog& camera() {
        SceneObject& o = engine.create_object("Main Camera");
        o.set_tag(Camera::main_tag);
        o.add<Camera>();
        return o.add<MessageLog>();
    }
    /// An object named `name`, hidden when `shown` is false.
    SceneObject& object(const std::string& name, bool shown = true, SceneObject* parent = nullptr) {
        SceneObject& o = engine.create_object(name, parent);
        o.set_active(shown);
        return o;
    }

    std::unique_ptr<PrefStore> store;
    RecordedLinkOpener links;
    Engine engine;
    HeadlessBackend backend;
};

} // namespace th::testing
