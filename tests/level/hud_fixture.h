/*
 * Builds a playable level with a complete HUD and lets tests check what the HUD shows and which
 * messages it sends. A test first writes any saved keys it needs, then calls play_level, which
 * builds the scene and starts the game; assemble_more adds the HUD objects and wires them to gui.
 * Where the receiver's real behaviour is not wanted, the object carries a MessageProbe that turns
 * incoming messages into strings. The component pointers stay null until assemble_more has run, so
 * tests use them only after play_level.
 */
#pragma once
// The level scene of the level tests with the HUD wired up: read-outs, panels, the auto-fire aid
// on the player, the read-out feed, the consumables, a weapons object, a main camera and a loading
// screen that record the messages they receive, and three praise lines.
#include "level_fixture.h"

#include "level/hud_feed.h"
#include "level/in_game_gui.h"
#include "level/make_cross_hair_red.h"
#include "level/show_values.h"
#include "level/store_item_controller.h"
#include "platform/app/camera.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/player_weapons.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/text_label.h"

#include <string>
#include <vector>

namespace th::testing {

/// Every message its object receives, as "name" or "name:argument", in one list per probe.
class MessageProbe : public Behaviour {
    TH_BEHAVIOUR(MessageProbe)
  public:
    // In order of arrival and never cleared by the probe, so a test can compare the whole history,
    // look at the last entry, or clear it between cases.
    std::vector<std::string> got;

    void Click() { got.push_back("Click"); }
    void play_click_sound() { got.push_back("play_click_sound"); }
    void play_request_air_strike() { got.push_back("play_request_air_strike"); }
    void start_loading(const std::string& scene) { got.push_back("start_loading:" + scene); }
    void start_loading_loaded() { got.push_back("start_loading_loaded"); }
    // A null panel is recorded as "none", so a missing argument shows up in the comparison and
    // does not crash the test.
    void set_prev_panel(SceneObject* panel) {
        got.push_back("set_prev_panel:" + (panel ? panel->name() : "none"));
    }
    void buy_remove_ads() { got.push_back("buy_remove_ads"); }
    void share_game() { got.push_back("share_game"); }
    void Do_Rate_Us_Things() { got.push_back("Do_Rate_Us_Things"); }
    void use_medic_kit() { got.push_back("use_medic_kit"); }
    void do_not_move(int id) { got.push_back("do_not_move:" + std::to_string(id)); }
    void now_move() { got.push_back("now_move"); }
    // The fraction is cut off, not rounded: 50.0 and 50.9 both give "fov:50". Tests that care
    // about the exact value must read it from the slider.
    void fov_radial_slider_value(float v) {
        got.push_back("fov:" + std::to_string(static_cast<int>(v)));
    }
    // Compares whole entries, so a message with an argument has to be given in full:
    // "do_not_move:4" can match, "do_not_move" alone cannot.
    int count(const std::string& message) const {
        int n = 0;
        for (const std::string& m : got)
            n += m == message;
        return n;
    }
};

// Pairs each message name with its handler. The string must be spelt exactly as the sender spells
// it, and a new handler needs an entry here too. As the header is used by several test files, the
// definition is inline.
inline TH_OPERATIONS(MessageProbe, {"Click", &MessageProbe::Click},
                     {"play_click_sound", &MessageProbe::play_click_sound},
                     {"play_request_air_strike", &MessageProbe::play_request_air_strike},
                     {"start_loading", &MessageProbe::start_loading},
                     {"start_loading_loaded", &MessageProbe::start_loading_loaded},
                     {"set_prev_panel", &MessageProbe::set_prev_panel},
                     {"buy_remove_ads", &MessageProbe::buy_remove_ads},
                     {"share_game", &MessageProbe::share_game},
                     {"Do_Rate_Us_Things", &MessageProbe::Do_Rate_Us_Things},
                     {"use_medic_kit", &MessageProbe::use_medic_kit},
                     {"do_not_move", &MessageProbe::do_not_move},
                     {"now_move", &MessageProbe::now_move},
                     {"fov_radial_slider_value", &MessageProbe::fov_radial_slider_value})

    class HudTest : public LevelTest {
  protected:
    // The playing device and the number of the starting voice line are global and would carry over
    // from one test to the next, so both are set afresh.
    HudTest() {
        AudioDevice::install(&device);
        InGameGUI::StartingVocalNum = 0;
    }
    // The device is a member of this class and is destroyed before the base class's engine. It has
    // to be uninstalled here, or audio objects torn down later could still reach it.
    ~HudTest() override { AudioDevice::install(nullptr); }

    /// A level of one wave of `enemies` on markers at 10, 20, ... m, every saved key as the test
    /// left it; one frame runs, then the start button is pressed.
    void play_level(int level, int enemies = 2) {
        // The level number is set before the scene is built, so whatever reads it while starting
        // sees the right level.
        GameManager::level_no = level;
        std::vector<float> marks;
        // The loop includes the last index and so gives one mark more than there are enemies: for
        // 2 enemies the marks are 0, 10 and 20.
        for (int i = 0; i <= enemies; ++i)
            marks.push_back(10.0f * static_cast<float>(i));
        // The table gets one row per level up to the one played, all alike, so that this level has
        // a row: level 3 with 2 enemies gives three rows of {2}. The level must be at least 1, as
        // 0 would leave the table empty.
        std::vector<std::vector<int>> table(static_cast<size_t>(level), std::vector<int>{enemies});
        build(marks, table, 5, 0);
        backend.frame();
        starter->start_the_game();
    }
    /// Runs the results routine to its end (it waits 1.5 s of game time).
    void finish_results() { backend.frames(100); }
    /// Kills the wave the way the kit reports deaths, and lets the results run.
    void win() {
        kill_wave();
        finish_results();
    }
    static std::string text(const TextLabel* t) { return t ? t->text : "<none>"; }

    // Relies on the base fixture having made the player, gm, gui, the wave system and the starter,
    // since all of them are used here. The engine owns what is created; the members only point to
    // it.
    void assemble_more() override {
        SceneObject& hud = engine.create_object("HudPanels");
        // Each panel gets its starting visibility here, so a test can tell a panel that was opened
        // or closed from one that was left alone.
        auto panel = [&](const char* name, bool shown) {
            SceneObject& o = engine.create_object(name, &hud);
            o.set_active(shown);
            return &o;
        };
        auto label = [&](const char* name) {
            return &engine.create_object(name, &hud).add<TextLabel>();
        };

        // Added before the feed, which is handed this pointer a few lines below.
        fps_player = &player->add<FPSPlayer>();
        crosshair = &engine.create_object("Crosshair", &hud);
        fps_player->crosshairUiObj = crosshair;
        aid = &player->add<MakeCrossHairRed>();
        feed = &gm->object().add<HudFeed>();
        feed->gui = gui;
        feed->player = fps_player;

        SceneObject& camera = engine.create_object("Main Camera");
        camera.set_tag(Camera::main_tag);
        camera.add<Camera>();
        camera_probe = &camera.add<MessageProbe>();

        SceneObject& weapons_object = engine.create_object("Weapons");
        PlayerWeapons& pw = weapons_object.add<PlayerWeapons>();
        SceneObject& gun = engine.create_object("gun", &weapons_object);
        held = &gun.add<WeaponBehavior>();
        held->haveWeapon = true;
        flash = &engine.create_object("MuzzleFlash", &gun);
        held->muzzleFlash = flash;
        pw.weaponOrder.emplace_back(&gun);

        SceneObject& loading = engine.create_object("loading_text", &hud);
        // The loading screen and the store start hidden, so their being active later means that
        // the game opened them.
        loading.set_active(false);
        loading_probe = &loading.add<MessageProbe>();
        SceneObject& store_object = engine.create_object("store_panel", &hud);
        store_object.set_active(false);
        store_probe = &store_object.add<MessageProbe>();

        SceneObject& items = engine.create_object("StoreItemController");
        items.set_tag(store_item_controller::tag);
        // Its gui_script and player are left unset on purpose: the tests expect the controller to
        // find both by itself.
        consumables = &items.add<store_item_controller>();
        // The jet is a bare object with no flight behaviour, so it stays where it was placed and
        // tests can check its position and facing. ConsumablesTest counts jets by this name, so
        // the two must agree.
        consumables->jet = {"jet",
                            [](Engine& e) -> SceneObject& { return e.create_object("jet"); }};
        gm->object().set_tag("ingamegui");

        SceneObject& voice = engine.create_object("voice");
        gui->vocalAudioSource = &voice.add<AudioSource>();
        // Three clips with different names let the recording device tell which line was played.
        // They are silent but last 1 s, so a played line still takes time.
        for (const char* name : {"good_job_a", "good_job_b", "good_job_c"})
            gui->GoodJobClip.push_back(AudioClip::silence(name, 1.0f));

        // The two pictures differ in colour and name, so a test can tell which state the auto-fire
        // button shows.
        on_picture = Sprite::whole(Picture::filled(2, 2, {0, 255, 0, 255}), "on");
        off_picture = Sprite::whole(Picture::filled(2, 2, {90, 90, 90, 255}), "off");
        autoshoot_image = &engine.create_object("autoshoot", &hud).add<Image>();
        health_bar = &engine.create_object("HealthBar", &hud).add<Image>();

        gui->time_remain = 300;
        gui->AutoSHootScript = aid;
        gui->AutoShootImage = autoshoot_image;
        gui->OnAutoShootSprite = on_picture;
        gui->OffAutoShootSprite = off_picture;
        gui->health_image = health_bar;
        gui->health_value_count = label("HealthValue");
        gui->time_remain_text = label("Time");
        gui->enemies_killed_count = label("Kills");
        gui->game_end_enimies_killed_count = label("EndKills");
        gui->game_end_total_coins = label("EndCoins");
        gui->air_strike_count = label("AirStrikes");
        gui->medi_kit_count = label("MedicKits");
        gui->double_coins_text = label("Doubled");
        gui->WaveSystem = waves_;
        gui->StarterScript = starter;
        gui->GamePLayUiCanvas = panel("GamePLayUiCanvas", true);
        gui->Weapons = &weapons_object;
        // The object's name is what set_prev_panel records, so tests expect exactly this spelling.
        gui->ingame_penel = panel("ingame_penel", true);
        gui->pause_panel = panel("pause_panel", false);
        gui->scrath_panel = panel("scrath_panel", true);
        gui->level_success_panel = panel("level_success_panel", false);
        gui->level_fail_panel = panel("level_fail_panel", false);
        gui->want_to_rate = panel("want_to_rate", false);
        gui->rate_us_panel = panel("rate_us_panel", false);
        gui->share_us_panel = panel("share_us_panel", true);
        gui->share_added_coins = panel("share_added_coins", false);
        gui->doubled_panel = panel("doubled_panel", false);
        gui->reward_panel = panel("reward_panel", false);
        gui->not_enough_panel = panel("not_enough_panel", false);
        // The store is the probe's object from above and not a plain panel, so both its visibility
        // and the messages sent to it can be checked.
        gui->store_panel = &store_object;
        gui->loading_obj = &loading;
        SceneObject& share = engine.create_object("Share", &hud);
        // The share object and the rating button get a probe each, so a request sent to one cannot
        // be mistaken for one sent to the other.
        share_probe = &share.add<MessageProbe>();
        gui->share_obj = &share;
        SceneObject& rate_button = engine.create_object("RateButton", &hud);
        rate_button_probe = &rate_button.add<MessageProbe>();
        gui->rate_us_button = &rate_button;
    }

    RecordingAudioDevice device;
    FPSPlayer* fps_player = nullptr;
    SceneObject* crosshair = nullptr;
    MakeCrossHairRed* aid = nullptr;
    HudFeed* feed = nullptr;
    MessageProbe* camera_probe = nullptr;
    MessageProbe* loading_probe = nullptr;
    MessageProbe* store_probe = nullptr;
    MessageProbe* share_probe = nullptr;
    MessageProbe* rate_button_probe = nullptr;
    WeaponBehavior* held = nullptr;
    SceneObject* flash = nullptr;
    store_item_controller* consumables = nullptr;
    Image* autoshoot_image = nullptr;
    Image* health_bar = nullptr;
    Sprite on_picture;
    Sprite off_picture;
};

} // namespace th::testing
