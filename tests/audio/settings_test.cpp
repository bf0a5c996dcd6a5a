// Music and sound settings: the mutes loaded at start-up, the on/off buttons and what they write,
// the volume sliders, and the behaviours that apply volume and mute to the scene's sources.
#include "audio_fixture.h"

#include "audio/audio_pause.h"
#include "audio/music_sound_on_off.h"
#include "audio/music_value.h"
#include "audio/sound_value.h"
#include "audio/sprite_switch.h"
#include "menus/main_menu_1.h"
#include "menus/saved_keys.h"
#include "platform/ui/binding.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

#include <functional>
#include <optional>

namespace th::testing {
namespace {

// Puts a small scene together by hand, writes the saved keys, advances frames through `backend`
// and then looks at the sources, the `GameManager1` globals and the keys. The behaviours act at
// two moments, when they are created or shown and at each frame, so the order of key writes,
// object creation and frames in a test is part of what it checks. Moving a write past a frame
// changes the meaning of the expectations after it.
class SettingsTest : public AudioTest {
  protected:
    /// A source object carrying `music_sound_on_off` over `count` audio sources.
    music_sound_on_off& managed(const char* name, bool music, int count = 2) {
        SceneObject& o = engine.create_object(name);
        for (int i = 0; i < count; ++i)
            o.add<AudioSource>();
        // Added after the sources, so that the volume it applies at creation finds them; one test
        // reads that volume before any frame has run. `isMusic` is assigned once `add` has
        // returned, so creation work done inside `add` cannot see it.
        auto& b = o.add<music_sound_on_off>();
        b.isMusic = music;
        return b;
    }
    // Keeps the order of the components, so index 0 is the source that was added first. The
    // pointers are borrowed from the object and are good only while it lives.
    static std::vector<AudioSource*> sources_of(const Behaviour& b) {
        std::vector<AudioSource*> out;
        for (const auto& c : b.object().components())
            if (auto* s = dynamic_cast<AudioSource*>(c.get())) out.push_back(s);
        return out;
    }
    /// The main menu's own music and effects buttons, on a menu object of their own.
    main_menu_1& menu() {
        // Built on the first click only, and that first call also runs a whole frame. The frame
        // ends before the click handler starts, so whatever the click changes has not yet been
        // seen by a frame when the handler returns.
        if (!menu_) {
            menu_ = &engine.create_object("MainMenu").add<main_menu_1>();
            backend.frame(); // the menu reads the switches at its first frame
        }
        return *menu_;
    }
    void menu_music_clicked(SceneObject& button) { menu().music_clicked(&button); }
    void menu_sound_clicked(SceneObject& button) { menu().sound_clicked(&button); }
    // Null until `menu()` is first called. The engine owns the object behind it.
    main_menu_1* menu_ = nullptr;
    // Borrowed pointers to the parts of one button, so that a test can click it and look at its
    // picture and its two children without searching the scene.
    struct Switch {
        SceneObject* button;
        sprite_switch* sw;
        Image* image;
        SceneObject* on;
        SceneObject* off;
    };
    Switch make_switch(const char* name, bool music, SceneObject* parent = nullptr) {
        // Open until the function returns, so the pictures, the two children and `isMusic` are all
        // set before the button first shows its state. Tests call `expect_shows` straight after
        // this, with no frame between, and depend on that.
        Engine::Assembly assembly(engine);
        SceneObject& button = engine.create_object(name, parent);
        Image& image = button.add<Image>();
        SceneObject& on = engine.create_object("on", &button);
        SceneObject& off = engine.create_object("off", &button);
        auto& sw = button.add<sprite_switch>();
        sw.OnBg = on_picture;
        sw.OffBg = off_picture;
        sw.on = &on;
        sw.off = &off;
        sw.isMusic = music;
        return {&button, &sw, &image, &on, &off};
    }
    /// Expects the button to show the off state (or the on state).
    static void expect_shows(const Switch& s, bool off, const Sprite& off_sprite,
                             const Sprite& on_sprite) {
        // The two children must be opposites: with `off` true, the "off" child is active, the "on"
        // child is not, and the image carries the off picture.
        EXPECT_EQ(s.off->active_self(), off);
        EXPECT_EQ(s.on->active_self(), !off);
        EXPECT_TRUE(s.image->sprite == (off ? off_sprite : on_sprite));
    }

    // The two pictures differ in colour and name, so the comparison in `expect_shows` can tell
    // which one the button took.
    Sprite on_picture = Sprite::whole(Picture::filled(2, 2, {0, 255, 0, 255}, "on_bg"), "on_bg");
    Sprite off_picture = Sprite::whole(Picture::filled(2, 2, {255, 0, 0, 255}, "off_bg"), "off_bg");
};

TEST_F(SettingsTest, CreationLoadsTheMutesButNotTheVolumes) {
    struct Row {
        std::optional<std::string> music, sound;
        bool music_mute, sound_mute;
        // When set, both switches are stored as the integer 1, and the strings in the row serve
        // only as the label of the trace.
        bool saved_as_numbers = false;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {std::nullopt, std::nullopt, false, false},
        {"yes", "no", true, false},
        {"no", "yes", false, true},
        {"yes", "yes", true, true},
        {"YES", "", false, false}, // only the exact "yes" switches off
        {"1", "1", false, false, true}, // a switch saved as another kind reads as "no"
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.music.value_or("(absent)") + " / " + r.sound.value_or("(absent)"));
        // The rows share one store, so both keys are cleared first; otherwise an absent value
        // would read what the previous row left behind.
        keys::Music.erase();
        keys::Sound.erase();
        if (r.saved_as_numbers) {
            Prefs::set_int(keys::Music, 1);
            Prefs::set_int(keys::Sound, 1);
        } else {
            if (r.music) keys::Music.write(*r.music);
            if (r.sound) keys::Sound.write(*r.sound);
        }
        // Saved volumes other than 0 make the last two checks count: had creation loaded them, the
        // globals would be 0.7 and 0.6 instead of 0.
        keys::music_value.write(0.7f);
        keys::sound_value.write(0.6f);
        // Each global starts as the opposite of what the row expects. For "yes" / "no" they start
        // false / true and must end true / false, so a creation that left them alone would fail.
        GameManager1::isMusicMute = !r.music_mute;
        GameManager1::isSoundMute = !r.sound_mute;
        engine.create_object("GameManager1").add<GameManager1>();
        EXPECT_EQ(GameManager1::isMusicMute, r.music_mute);
        EXPECT_EQ(GameManager1::isSoundMute, r.sound_mute);
        EXPECT_EQ(GameManager1::music_volume, 0.0f);
        EXPECT_EQ(GameManager1::sound_volume, 0.0f);
    }
}

// Follows one volume through two clicks: the key goes from 0.3 to 0 and then to 1. The key is
// checked right after each click, the sources and the slider only after the next frame, because
// they pick the key up there.
TEST_F(SettingsTest, SwitchingMusicOffAndOnAgain) {
    keys::music_value.write(0.3f);
    music_sound_on_off& music = managed("music", true);
    Switch s = make_switch("music_button", true);
    SceneObject& slider_object = engine.create_object("music_slider");
    Slider& slider = slider_object.add<Slider>();
    // Nothing is bound to the slider's change event here, so the slider only follows the key, and
    // the later changes of the key come from the clicks.
    slider_object.add<music_value>().sen_slider = &slider;
    backend.frame();
    expect_shows(s, false, off_picture, on_picture);
    for (AudioSource* src : sources_of(music))
        EXPECT_FLOAT_EQ(src->volume(), 0.3f);
    EXPECT_FLOAT_EQ(slider.value(), 0.3f);

    menu_music_clicked(*s.button);
    EXPECT_EQ(keys::Music.read(), "yes");
    EXPECT_TRUE(GameManager1::isMusicMute);
    expect_shows(s, true, off_picture, on_picture);
    EXPECT_EQ(keys::music_value.read(), 0.0f);
    backend.frame();
    for (AudioSource* src : sources_of(music))
        EXPECT_EQ(src->volume(), 0.0f);
    EXPECT_EQ(slider.value(), 0.0f) << "the slider on screen shows the switched-off music";
    // The frame brought the slider to 0 without touching the global, so the two may differ while
    // music is switched off.
    EXPECT_FLOAT_EQ(GameManager1::music_volume, 0.3f) << "the global stays as the slider set it";

    menu_music_clicked(*s.button);
    EXPECT_EQ(keys::Music.read(), "no");
    EXPECT_FALSE(GameManager1::isMusicMute);
    expect_shows(s, false, off_picture, on_picture);
    EXPECT_EQ(keys::music_value.read(), 1.0f)
        << "on again is full volume, not the slider's earlier 0.3";
    backend.frame();
    for (AudioSource* src : sources_of(music))
        EXPECT_EQ(src->volume(), 1.0f);
    EXPECT_EQ(slider.value(), 1.0f);
}

// Clicking changes the key, the global and the button at once, but the sources keep their old
// state until a frame runs. All three sources must follow, unlike the mute of a music object,
// which reaches its first source only.
TEST_F(SettingsTest, SwitchingEffectsOffMutesManagedSourcesFromTheNextFrame) {
    keys::sound_value.write(0.8f);
    music_sound_on_off& effects = managed("effects", false, 3);
    Switch s = make_switch("sound_button", false);
    backend.frame();
    for (AudioSource* src : sources_of(effects)) {
        EXPECT_FALSE(src->mute);
        EXPECT_FLOAT_EQ(src->volume(), 0.8f);
    }
    // The menu's own first frame runs inside this call, before the click is handled, while the key
    // still holds 0.8. That is why the sources can still be unmuted just below.
    menu_sound_clicked(*s.button);
    EXPECT_EQ(keys::Sound.read(), "yes");
    EXPECT_TRUE(GameManager1::isSoundMute);
    EXPECT_EQ(keys::sound_value.read(), 0.0f);
    expect_shows(s, true, off_picture, on_picture);
    for (AudioSource* src : sources_of(effects))
        EXPECT_FALSE(src->mute) << "not before the next frame";
    backend.frame();
    for (AudioSource* src : sources_of(effects)) {
        EXPECT_TRUE(src->mute);
        EXPECT_EQ(src->volume(), 0.0f);
    }
    // Any volume above 0 unmutes them again, whatever the switch says.
    keys::sound_value.write(0.25f);
    // "Sound" still holds "yes" at this point; 0.25 being above 0 is enough to unmute.
    backend.frame();
    for (AudioSource* src : sources_of(effects)) {
        EXPECT_FALSE(src->mute);
        EXPECT_FLOAT_EQ(src->volume(), 0.25f);
    }
}

TEST_F(SettingsTest, ASourceAddedLaterFollowsTheSavedVolumeFromTheNextFrame) {
    keys::sound_value.write(0.8f);
    music_sound_on_off& effects = managed("effects", false, 1);
    // Several frames pass before the second source is added, so a behaviour that gathered its
    // sources once, at creation or at its first frame, would miss the late one.
    backend.frames(3);
    AudioSource& late = effects.object().add<AudioSource>();
    keys::sound_value.write(0.4f);
    backend.frame();
    // Makes sure the loop below really covers the late source and not just the original one.
    ASSERT_EQ(sources_of(effects).size(), 2u);
    for (AudioSource* src : sources_of(effects))
        EXPECT_FLOAT_EQ(src->volume(), 0.4f);
    keys::sound_value.write(0.0f);
    backend.frame();
    EXPECT_TRUE(late.mute);
}

TEST_F(SettingsTest, EachSwapReadsItsOwnChannelWhateverTheButtonIsFor) {
    keys::Music.write("yes");
    keys::Sound.write("no");
    Switch effects_button = make_switch("sound_button", false);
    expect_shows(effects_button, false, off_picture, on_picture);
    // `sprite_swap` goes by "Music" even on an effects button: "Music" is "yes", so the button
    // turns to off although "Sound" is "no". The volume it writes is the music one, and the
    // effects volume key is not even created.
    engine.send_message(*effects_button.button, "sprite_swap");
    expect_shows(effects_button, true, off_picture, on_picture);
    EXPECT_EQ(keys::music_value.read(), 0.0f);
    EXPECT_FALSE(keys::sound_value.exists());

    Switch music_button = make_switch("music_button", true);
    expect_shows(music_button, true, off_picture, on_picture);
    // The mirror case: `sprite_swap2` goes by "Sound", which is "no", so a music button turns to
    // on and the effects volume becomes 1.
    engine.send_message(*music_button.button, "sprite_swap2");
    expect_shows(music_button, false, off_picture, on_picture);
    EXPECT_EQ(keys::sound_value.read(), 1.0f);
}

TEST_F(SettingsTest, TheButtonShowsTheSavedStateEachTimeItIsShown) {
    SceneObject& panel = engine.create_object("settings");
    Switch s = make_switch("music_button", true, &panel);
    expect_shows(s, false, off_picture, on_picture);
    // Hiding the parent is enough: the button itself is never switched off or on, yet it must
    // reread the key when the panel comes back.
    panel.set_active(false);
    keys::Music.write("yes");
    panel.set_active(true);
    expect_shows(s, true, off_picture, on_picture);
    EXPECT_FALSE(keys::music_value.exists()) << "showing writes nothing";
}

// For music, the switch and the volume have different lifetimes. The mute is taken once, at the
// first frame, while the volume is read again at each frame and goes to both sources.
TEST_F(SettingsTest, AMusicSourcesMuteFollowsMusicOnlyAtItsFirstFrame) {
    keys::Music.write("yes");
    keys::music_value.write(0.6f);
    music_sound_on_off& music = managed("music", true, 2);
    backend.frame();
    std::vector<AudioSource*> s = sources_of(music);
    EXPECT_TRUE(s[0]->mute);
    EXPECT_FALSE(s[1]->mute) << "only the first source takes the switch";
    // Switching back to "no" with a volume of 0.2 leaves the first source muted: a music object
    // has no rule that unmutes it when the volume is above 0, as an effects object does.
    keys::Music.write("no");
    keys::music_value.write(0.2f);
    backend.frame();
    EXPECT_TRUE(s[0]->mute);
    EXPECT_FLOAT_EQ(s[0]->volume(), 0.2f);
    EXPECT_FLOAT_EQ(s[1]->volume(), 0.2f);
}

TEST_F(SettingsTest, AnEffectsObjectTakesSoundAtItsFirstFrameThenItsVolumeEveryFrame) {
    keys::Sound.write("yes");
    keys::sound_value.write(0.5f);
    music_sound_on_off& effects = managed("effects", false, 1);
    // Read before any frame, so the two checks below see only what creation did: the volume is in
    // place, the "Sound" switch is not yet.
    AudioSource* s = sources_of(effects)[0];
    EXPECT_FLOAT_EQ(s->volume(), 0.5f) << "the volume is applied at creation";
    EXPECT_FALSE(s->mute);
    // The first frame mutes it from "Sound"; the frame step right after unmutes it, as the volume
    // is above 0.
    backend.frame();
    EXPECT_FALSE(s->mute);
    keys::sound_value.erase(); // an absent volume reads 0
    backend.frame();
    EXPECT_TRUE(s->mute);
    EXPECT_EQ(s->volume(), 0.0f);
}

TEST_F(SettingsTest, TheSavedVolumeIsAppliedEveryFrameAndFollowsAnotherStore) {
    keys::sound_value.write(0.5f);
    music_sound_on_off& effects = managed("effects", false, 1);
    backend.frame();
    AudioSource* s = sources_of(effects)[0];
    s->set_volume(0.9f); // turned by something else: the saved volume wins at the next frame
    backend.frame();
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    auto other = PrefStore::in_memory();
    // Has to be the same key name that `keys::sound_value` reads, or the value would not be found
    // once this store is installed.
    other->set_float("sound_value", 0.25f);
    backend.frame();
    EXPECT_FLOAT_EQ(s->volume(), 0.5f) << "the other store is not in use yet";
    // Kept so that the fixture's own store can be put back below.
    PrefStore& before = Prefs::store();
    Prefs::install(other.get());
    backend.frame();
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    // Must come before the end of the test, where `other` is destroyed: `install` was given a
    // plain pointer while `other` kept the ownership.
    Prefs::install(&before);
    backend.frame();
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
}

/// Both sliders, told apart only by their key and global.
struct SliderCase {
    const char* name;
    std::function<VolumeSlider&(SceneObject&)> add;
    // The key and the global are references, so each check in the loop reads what the handler has
    // just stored and not a copy from when the table was built.
    const keys::FloatKey& key;
    float& global;
};

TEST_F(SettingsTest, SlidersBringSliderGlobalAndKeyInLineAndStoreClampedValues) {
    const std::vector<SliderCase> cases = {
        {"music", [](SceneObject& o) -> VolumeSlider& { return o.add<music_value>(); },
         keys::music_value, GameManager1::music_volume},
        {"sound", [](SceneObject& o) -> VolumeSlider& { return o.add<sound_value>(); },
         keys::sound_value, GameManager1::sound_volume},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = nullptr;
        Slider* slider = nullptr;
        VolumeSlider* b = nullptr;
        {
            // Holds the object back until its range, `sen_slider` and the change binding are all
            // in place. The slider is then shown for the first time at the closing brace, which is
            // where the default of 0.5 is written.
            Engine::Assembly assembly(engine);
            o = &engine.create_object(std::string(c.name) + "_slider");
            slider = &o->add<Slider>();
            // A range wider than 0..1, so that the handler's own clamp shows.
            slider->set_range(-1.0f, 2.0f);
            b = &c.add(*o);
            b->sen_slider = slider;
            slider->on_value_changed.add(Binding::to(*b, "on_slider_change"));
        }
        // Shown before any value was saved: half volume, written back.
        EXPECT_FLOAT_EQ(c.key.read(), 0.5f);
        EXPECT_FLOAT_EQ(slider->value(), 0.5f);
        EXPECT_FLOAT_EQ(c.global, 0.5f);

        // The slider itself accepts -1 to 2, so the limits seen here are the handler's. Moving to
        // 1.7 stores 1 in the key and the global and pulls the slider back to 1; moving to -0.4
        // gives 0 in all three.
        for (const auto& [moved_to, stored] : std::vector<std::pair<float, float>>{
                 {0.3f, 0.3f}, {1.7f, 1.0f}, {-0.4f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}}) {
            SCOPED_TRACE(moved_to);
            slider->set_value(moved_to);
            EXPECT_FLOAT_EQ(c.key.read(), stored);
            EXPECT_FLOAT_EQ(slider->value(), stored);
            EXPECT_FLOAT_EQ(c.global, stored);
        }

        // Shown again after the key changed elsewhere: the slider follows the key.
        o->set_active(false);
        // Written while the slider is hidden. On showing, the saved 0.65 must win over both the
        // slider's last position, 0, and the default of 0.5, which applies only when nothing is
        // saved.
        c.key.write(0.65f);
        o->set_active(true);
        EXPECT_FLOAT_EQ(slider->value(), 0.65f);
        EXPECT_FLOAT_EQ(c.global, 0.65f);
    }
}

TEST_F(SettingsTest, ASliderMessageWithoutASliderStillSetsTheGlobal) {
    SceneObject& o = engine.create_object("loose");
    // `sen_slider` is left unset on purpose; both messages below have to cope with that.
    o.add<sound_value>();
    keys::sound_value.write(0.9f);
    engine.send_message(o, "set_value");
    EXPECT_FLOAT_EQ(GameManager1::sound_volume, 0.9f);
    engine.send_message(o, "on_slider_change"); // no slider to read: nothing is stored
    EXPECT_FLOAT_EQ(keys::sound_value.read(), 0.9f);
}

TEST_F(SettingsTest, PauseAwareMuteEveryFrame) {
    struct Row {
        bool music;
        bool switched_off;
        float volume;
        bool muted;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {false, true, 0.0f, true},  {false, true, -0.1f, true}, {false, true, 0.4f, false},
        {false, false, 0.0f, false}, {true, true, 0.0f, true},   {true, true, 0.4f, false},
        {true, false, 0.0f, false},
    };
    // clang-format on
    SceneObject& o = engine.create_object("pausable");
    AudioSource& s = o.add<AudioSource>();
    AudioPause& p = o.add<AudioPause>();
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << (r.music ? "music" : "effects")
                                          << " off=" << r.switched_off << " volume=" << r.volume);
        p.isMusic = r.music;
        (r.music ? GameManager1::isMusicMute : GameManager1::isSoundMute) = r.switched_off;
        (r.music ? GameManager1::music_volume : GameManager1::sound_volume) = r.volume;
        // Starts from the opposite state, so the frame must actively mute or unmute the source for
        // the row to pass.
        s.mute = !r.muted;
        backend.frame();
        EXPECT_EQ(s.mute, r.muted);
        // Clears both channels, so a behaviour that read the wrong one would find it switched on
        // and fail the rows that expect a mute.
        GameManager1::isMusicMute = GameManager1::isSoundMute = false;
        GameManager1::music_volume = GameManager1::sound_volume = 0.0f;
    }
}

TEST_F(SettingsTest, AMusicSourceTakesTheMusicSwitchWhenCreated) {
    for (const bool off : {true, false}) {
        SCOPED_TRACE(off ? "music off" : "music on");
        GameManager1::isMusicMute = off;
        SceneObject* o = nullptr;
        {
            Engine::Assembly assembly(engine);
            o = &engine.create_object("music");
            // The source starts opposite to the switch, and no frame runs before the check, so
            // only creation can have set it right. `isMusic` is set within the same assembly and
            // is therefore known by then.
            o->add<AudioSource>().mute = !off;
            o->add<AudioPause>().isMusic = true;
        }
        EXPECT_EQ(o->get<AudioSource>()->mute, off);
        engine.destroy(*o);
        backend.frame();
    }
}

// An effects source does not take `isSoundMute` at creation when "Audio" was not saved, and the
// global is left as it was. No frame runs here, as the rule applied at each frame would be a
// separate matter.
TEST_F(SettingsTest, AnEffectsSourceIsLeftAloneAtCreationWithoutTheOldSwitch) {
    GameManager1::isSoundMute = true;
    SceneObject* o = nullptr;
    {
        Engine::Assembly assembly(engine);
        o = &engine.create_object("effects");
        o->add<AudioSource>();
        o->add<AudioPause>();
    }
    EXPECT_FALSE(o->get<AudioSource>()->mute);
    EXPECT_TRUE(GameManager1::isSoundMute);
}

TEST_F(SettingsTest, TheOldAudioSwitchIsHonouredOnlyWhereItIsSaved) {
    struct Row {
        // Absent is kept apart from a saved value: without the key the global stays as it was,
        // while a saved "yes" or "no" overwrites it.
        std::optional<std::string> audio;
        bool sound_mute_before;
        bool sound_mute_after;
        bool effects_source_muted;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {std::nullopt, true, true, false}, // a real installation: "Sound" keeps deciding
        {std::nullopt, false, false, false},
        {"yes", false, true, true},
        {"no", true, false, false},
        {"", true, false, false},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.audio.value_or("(absent)"));
        keys::Audio.erase();
        if (r.audio) keys::Audio.write(*r.audio);
        GameManager1::isSoundMute = r.sound_mute_before;
        // At full volume the per-frame rule would not mute anything, so the mute in the "yes" row
        // must come from the saved switch at creation.
        GameManager1::sound_volume = 1.0f;
        SceneObject* o = nullptr;
        {
            Engine::Assembly assembly(engine);
            o = &engine.create_object("effects");
            o->add<AudioSource>();
            o->add<AudioPause>();
        }
        EXPECT_EQ(GameManager1::isSoundMute, r.sound_mute_after);
        EXPECT_EQ(o->get<AudioSource>()->mute, r.effects_source_muted);
        engine.destroy(*o);
        backend.frame();
    }
}

} // namespace
} // namespace th::testing
