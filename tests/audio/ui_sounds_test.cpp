// The menu and HUD sounds on the main camera: every operation by its message name and scale, the
// guard that only silences them when the effects are both switched off and at volume 0, and the
// footer sound that ignores the settings.
#include "audio_fixture.h"

#include "audio/footer_sound.h"
#include "audio/play_fx.h"
#include "audio/sound_value.h"
#include "menus/saved_keys.h"

#include <set>

namespace th::testing {
namespace {

// Sends play_fx its messages on a camera object and reads the results from the recording device.
// The tests call build() themselves, because some need the globals or the saved keys set
// beforehand.
class UiSoundsTest : public AudioTest {
  protected:
    // The clips are silent, since the tests tell them apart by the name the device records and not
    // by what they sound like.
    static ClipRef clip(const std::string& name) { return AudioClip::silence(name, 0.2f); }
    void build() {
        camera = &engine.create_object("Main Camera");
        camera->set_tag("MainCamera");
        camera->add<AudioSource>();
        // The clips are assigned after the component was created, so play_fx has to look them up
        // when a message arrives and not keep them from its creation.
        fx = &camera->add<play_fx>();
        fx->click = clip("click");
        fx->back_btn = clip("back_btn");
        fx->buy_btn = clip("buy_btn");
        fx->upgrade_btn = clip("upgrade_btn");
        fx->weapon_equip_btn = clip("weapon_equip_btn");
        fx->medic_sound = clip("medic_sound");
        fx->request_air_strike = clip("request_air_strike");
        fx->open_fire = clip("open_fire");
        fx->mission_accomplish = clip("mission_accomplish");
        fx->under_heavy_fire = clip("under_heavy_fire");
        fx->player_killed = {clip("player_killed_1"), clip("player_killed_2")};
        fx->play_sound = clip("play_sound");
        fx->Lock = clip("lock");
    }
    // Goes through the message name instead of a direct call. A name that no component answers
    // plays nothing, so a renamed operation fails the test.
    void send(std::string_view name) { engine.send_message(*camera, name); }

    SceneObject* camera = nullptr;
    play_fx* fx = nullptr;
};

TEST_F(UiSoundsTest, EveryOperationPlaysItsClipAtItsScale) {
    build();
    // clang-format off
    const std::vector<std::tuple<std::string, std::string, float>> rows = {
        {"Click", "click", 1.0f},
        {"LockButton", "lock", 1.0f},
        {"play_back_sound", "back_btn", 0.8f},
        {"play_buy_sound", "buy_btn", 0.8f},
        {"play_upgrade_sound", "upgrade_btn", 0.8f},
        {"play_equip_sound", "weapon_equip_btn", 0.8f},
        {"play_medic_sound", "medic_sound", 0.3f},
        {"play_btn_pressed", "play_sound", 0.3f},
        {"play_request_air_strike", "request_air_strike", 1.0f},
        {"play_open_fire_sound", "open_fire", 1.0f},
        {"play_mission_accomplish_sound", "mission_accomplish", 1.0f},
        {"play_under_heavy_fire", "under_heavy_fire", 1.0f},
        {"play_click_sound", "click", 1.0f},
    };
    // clang-format on
    for (const auto& [message, clip_name, scale] : rows) {
        SCOPED_TRACE(message);
        device.clear();
        send(message);
        // Stops the test here on a wrong count, because the next lines index the first record.
        ASSERT_EQ(device.plays().size(), 1u);
        EXPECT_EQ(device.plays()[0].clip, clip_name);
        EXPECT_FLOAT_EQ(device.plays()[0].volume_scale, scale);
        EXPECT_TRUE(device.plays()[0].one_shot);
        EXPECT_EQ(device.plays()[0].source, "Main Camera");
    }
}

TEST_F(UiSoundsTest, PlayerKilledDrawsFromTheWholeList) {
    build();
    // With even draws, the chance that 30 of them miss one of the two clips is 2 in 2^30, about
    // one in 537 million.
    for (int i = 0; i < 30; ++i)
        send("play_player_killed_sound");
    ASSERT_EQ(device.plays().size(), 30u);
    std::set<std::string> heard;
    for (const PlayRecord& p : device.plays())
        heard.insert(p.clip);
    EXPECT_EQ(heard, (std::set<std::string>{"player_killed_1", "player_killed_2"}));
    device.clear();
    // An empty list must be caught before an entry is drawn from it, and the message then plays
    // nothing.
    fx->player_killed.clear();
    send("play_player_killed_sound");
    EXPECT_TRUE(device.plays().empty());
}

TEST_F(UiSoundsTest, OnlyEffectsSwitchedOffAtVolumeZeroSilenceTheSounds) {
    build();
    struct Row {
        bool switched_off;
        float volume;
        bool heard;
    };
    // The sounds stop only when the switch is off and the volume is 0 or less. A volume of 0.01 is
    // enough to be heard with the switch off, and volume 0 is still heard with the switch on.
    for (const Row& r : std::vector<Row>{{false, 0.0f, true},
                                         {false, 0.5f, true},
                                         {true, 0.5f, true},
                                         {true, 0.01f, true},
                                         {true, 0.0f, false},
                                         {true, -1.0f, false}}) {
        SCOPED_TRACE(::testing::Message() << "off=" << r.switched_off << " volume=" << r.volume);
        device.clear();
        GameManager1::isSoundMute = r.switched_off;
        GameManager1::sound_volume = r.volume;
        // One message plays a single clip and the other draws from a list, so a count of 2 or 0
        // shows that both obey the same guard.
        send("Click");
        send("play_player_killed_sound");
        EXPECT_EQ(device.plays().size(), r.heard ? 2u : 0u);
    }
}

TEST_F(UiSoundsTest, EffectsOffClicksUntilANewRunBeforeAnySliderIsShown) {
    keys::Sound.write("yes");
    keys::sound_value.write(0.5f);
    // Loads the "yes" into isSoundMute but leaves the volume global alone, so the saved 0.5 does
    // not count until a sound_value is shown.
    engine.create_object("GameManager1").add<GameManager1>();
    ASSERT_TRUE(GameManager1::isSoundMute);
    build();
    engine.create_object("sound_slider").add<sound_value>(); // shown: the global takes 0.5
    send("Click");
    EXPECT_EQ(device.count("click"), 1) << "switched off, but the volume is above 0";

    // A later run: the globals start over and no slider has been shown yet.
    reset_globals();
    // The mute is loaded again while the volume global stays at 0, so both halves of the guard
    // hold. The click is dropped although the saved volume is still 0.5.
    engine.create_object("GameManager1").add<GameManager1>();
    device.clear();
    send("Click");
    EXPECT_TRUE(device.plays().empty());
}

TEST_F(UiSoundsTest, WithoutAReceiverOrASourceNothingPlays) {
    SceneObject& bare = engine.create_object("Main Camera");
    engine.send_message(bare, "Click");
    auto& lone = engine.create_object("no source").add<play_fx>();
    // The clip is set so that the missing source is the one reason for the silence.
    lone.click = clip("click");
    engine.send_message(lone.object(), "Click");
    EXPECT_TRUE(device.plays().empty());
}

TEST_F(UiSoundsTest, TheFooterPlaysItsSourcesClipFromTheStartWhateverTheSettings) {
    // This is the very state that silences play_fx, so hearing the footer shows that it skips that
    // guard.
    GameManager1::isSoundMute = true;
    GameManager1::sound_volume = 0.0f;
    SceneObject& footer = engine.create_object("footer");
    AudioSource& s = footer.add<AudioSource>();
    s.clip = AudioClip::silence("footer", 0.4f);
    footer.add<FooterSound>();
    engine.send_message(footer, "PLaySound");
    backend.frames(12); // 0.2 s in
    engine.send_message(footer, "PLaySound");
    ASSERT_EQ(device.count("footer"), 2);
    EXPECT_FALSE(device.plays()[0].one_shot);
    // 18 frames are 0.3 s after the second start but 0.5 s after the first. The clip lasts 0.4 s,
    // so it can still be sounding only if the second message started it again.
    backend.frames(18); // 0.3 s after the second start: still sounding
    EXPECT_TRUE(s.is_playing());
    // Together with the 18 frames this makes 25, or about 0.417 s, just past the end of the 0.4 s
    // clip.
    backend.frames(7);
    EXPECT_FALSE(s.is_playing());
}

} // namespace
} // namespace th::testing
