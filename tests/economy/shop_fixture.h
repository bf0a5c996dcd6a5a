#pragma once
// Shared set-up for the shop tests: a fresh engine on the fixed-step headless backend, an
// in-memory saved state, the run's globals at their start values, and a behaviour that records
// the messages the shops send (UI sounds, return panels, loading requests).
#include "level/game_manager.h"
#include "menus/game_data.h"
#include "platform/app/camera.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/services/local_purchase_service.h"
#include "platform/ui/text_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace th::testing {

/// Records every message it answers as "<name>" or "<name>:<argument>".
class ShopLog : public Behaviour {
    TH_BEHAVIOUR(ShopLog)
  public:
    std::vector<std::string> heard;

    void Click() { heard.push_back("Click"); }
    void play_back_sound() { heard.push_back("play_back_sound"); }
    void set_prev_panel(SceneObject* o) {
        heard.push_back("set_prev_panel:" + (o ? o->name() : "none"));
    }
    void start_loading(const std::string& scene) { heard.push_back("start_loading:" + scene); }
    void start_loading_loaded() { heard.push_back("start_loading_loaded"); }
    void calculate_variable_values() { heard.push_back("calculate_variable_values"); }
    void start_play() { heard.push_back("start_play"); }
    void refresh_values() { heard.push_back("refresh_values"); }
    void play_buy_sound() { heard.push_back("play_buy_sound"); }
    void play_equip_sound() { heard.push_back("play_equip_sound"); }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& h : heard)
            n += h == name;
        return n;
    }
};

class ShopTest : public ::testing::Test {
  protected:
    ShopTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        reset_globals();
    }
    ~ShopTest() override {
        Prefs::install(nullptr);
        reset_globals();
    }
    static void reset_globals() {
        Random::seed(5);
        Time::set_scale(1.0f);
        GameManager::level_no = 1;
        GameManager::weapon_upgrade_no = 0;
        LocalPurchaseService::instance().set_mode(LocalPurchaseService::Mode::approve);
    }
    /// A main camera whose log hears the UI sounds.
    ShopLog& camera() {
        SceneObject& o = engine.create_object("Main Camera");
        o.set_tag(Camera::main_tag);
        o.add<Camera>();
        return o.add<ShopLog>();
    }
    SceneObject& object(const std::string& name, bool shown = true, SceneObject* parent = nullptr) {
        SceneObject& o = engine.create_object(name, parent);
        o.set_active(shown);
        return o;
    }
    /// An object with a text label reading `text`.
    TextLabel& label(const std::string& name, const std::string& text,
                     SceneObject* parent = nullptr) {
        TextLabel& t = object(name, true, parent).add<TextLabel>();
        t.text = text;
        return t;
    }

    std::unique_ptr<PrefStore> store;
    Engine engine;
    HeadlessBackend backend;
};

} // namespace th::testing
