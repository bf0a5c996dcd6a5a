// The small scene behaviours: companions, timed hides and removal, detaching, the one-per-run
// object, random pictures, switched panels, the animator check, the zoom label, the frame rate.
#include "ads/custom_interstitial.h"
#include "menus/game_data.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "ui/check.h"
#include "ui/destroy_after.h"
#include "ui/diable_after.h"
#include "ui/hud_fps.h"
#include "ui/infinite_object.h"
#include "ui/objects_enabling_or_disabling.h"
#include "ui/remove_parent.h"
#include "ui/sprite_random_change.h"
#include "ui/switch_panels.h"
#include "ui/test.h"
#include "ui/texture_no.h"
#include "ui_fixture.h"

#include "platform/prefs/prefs.h"

namespace th::testing {
namespace {

// Runs the same show and hide twice. Showing the host always switches its companions; hiding it
// switches them back only with `NeedOnDisable`.
TEST_F(UiTest, CompanionsFollowTheShowAndOnlyMirrorTheHideWhenAsked) {
    for (const bool need_on_disable : {false, true}) {
        SceneObject& on = make("on");
        SceneObject& off = make("off");
        SceneObject& many_on = make("many_on");
        SceneObject& many_off = make("many_off");
        on.set_active(false);
        many_on.set_active(false);
        SceneObject& host = make("host");
        // The host is off while its component is added and filled in, so the first showing finds
        // every field set.
        host.set_active(false);
        auto& b = host.add<ObjectsEnablingOrDisabling>();
        b.EnableWithThis = &on;
        b.DisableWithThis = &off;
        // The empty handle must be skipped without harm to the entries around it.
        b.EnableWithThisMultiple = {ObjectHandle(&many_on), ObjectHandle()};
        b.DisableWithThisMultiple = {ObjectHandle(&many_off)};
        b.NeedOnDisable = need_on_disable;
        host.set_active(true);
        EXPECT_TRUE(on.active_self());
        EXPECT_FALSE(off.active_self());
        EXPECT_TRUE(many_on.active_self());
        EXPECT_FALSE(many_off.active_self());
        host.set_active(false);
        // Without the flag the companions keep the state the showing gave them: `on` stays active
        // and `off` stays hidden. With it both are reversed.
        EXPECT_EQ(on.active_self(), !need_on_disable);
        EXPECT_EQ(off.active_self(), need_on_disable);
        EXPECT_EQ(many_on.active_self(), !need_on_disable);
        EXPECT_EQ(many_off.active_self(), need_on_disable);
        for (SceneObject* o : {&on, &off, &many_on, &many_off, &host})
            engine.destroy(*o);
        backend.frame();
    }
}

// The delay counts game time. It is 1.5 seconds, or 90 frames: still shown after 89 and gone by
// 91. The 300 paused frames add nothing to it.
TEST_F(UiTest, TimedHideWaitsForGameTime) {
    Time::set_scale(0.0f);
    SceneObject& toast = make("toast");
    toast.add<diable_after>();
    backend.frames(300);
    EXPECT_TRUE(toast.active_self()) << "a paused game holds it";
    Time::set_scale(1.0f);
    backend.frames(89);
    EXPECT_TRUE(toast.active_self());
    backend.frames(2);
    EXPECT_FALSE(toast.active_self());
}

TEST_F(UiTest, TimedRemovalAndDetaching) {
    SceneObject& parent = make("parent");
    parent.transform().set_position({5, 0, 0});
    SceneObject& child = engine.create_object("child", &parent);
    child.transform().set_local_position({1, 0, 0});
    // Detaching keeps the world position: 5 from the parent and 1 of its own leave the child at x
    // = 6.
    child.add<remove_parent>();
    SceneObject& twin = engine.create_object("twin", &parent);
    // Whatever its name suggests, this component detaches its object from the parent and leaves it
    // active.
    twin.add<disbale_parent>();
    // Held by a handle, which turns false once the object is gone; a plain reference could not be
    // tested after that.
    ObjectHandle effect(&make("effect"));
    effect->add<destroy_after>();
    backend.frame();
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(twin.parent(), nullptr);
    EXPECT_TRUE(twin.active_self());
    EXPECT_NEAR(child.transform().position().x, 6.0f, 1e-5f);
    // 119 frames have run, just short of two seconds, and the effect is still there. Three more
    // bring it to 122, past the 120 frames counted from its first.
    backend.frames(118);
    EXPECT_TRUE(effect);
    backend.frames(3);
    EXPECT_FALSE(effect) << "gone two seconds after its first frame";
}

TEST_F(UiTest, SecondOneOfAKindRemovesItselfWhenItsSceneIsEnteredAgain) {
    // The static flag records that one such object exists, so it must be clear before the first is
    // made, and is cleared again for later tests.
    infinite_object::objCreated = false;
    // Entering the scene creates a keeper each time. The first one outlives the change of scene,
    // so coming back makes a second, which has to remove itself.
    engine.register_scene("menu",
                          [](Engine& e) { e.create_object("Keeper").add<infinite_object>(); });
    engine.register_scene("other", [](Engine&) {});
    engine.start_scene("menu");
    backend.frame();
    engine.load_scene("other");
    backend.frame();
    engine.load_scene("menu");
    backend.frames(2);
    int keepers = 0;
    for (SceneObject* r : engine.roots())
        keepers += r->name() == "Keeper";
    EXPECT_EQ(keepers, 1);
    infinite_object::objCreated = false;
}

TEST_F(UiTest, RandomPictureOnEveryShowAndByNumber) {
    SceneObject& o = make("tip");
    // Off while the sprites are filled in, so that each showing in the loop picks from the full
    // list.
    o.set_active(false);
    Image& img = o.add<Image>();
    SpriteRandomChange& s = o.add<SpriteRandomChange>();
    for (const char* n : {"a", "b", "c"})
        s._Sprite.push_back(Sprite::whole(nullptr, n));
    std::set<std::string> seen;
    // With three equally likely pictures, the chance that thirty showings miss one is about 3 *
    // (2/3)^30, or 1 in 60,000.
    for (int i = 0; i < 30; ++i) {
        o.set_active(true);
        seen.insert(img.sprite.name());
        o.set_active(false);
    }
    EXPECT_EQ(seen.size(), 3u);
    o.set_active(true);
    SceneObject& switcher = make("switcher");
    texture_no& t = switcher.add<texture_no>();
    t.obj = &o;
    // Numbers count from 0, so 1 is "b". A number past the end, such as 7, leaves the picture as
    // it is.
    EXPECT_TRUE(t.call("texture_is", 1));
    EXPECT_EQ(img.sprite.name(), "b");
    t.texture_is(7);
    EXPECT_EQ(img.sprite.name(), "b");
}

// No frame is run here, so the component must react to the toggle directly. `Menu` and `Panel` are
// set after it is added and are read when the toggle changes.
TEST_F(UiTest, SwitchedPanelsFollowTheToggleBothWays) {
    SceneObject& menu = make("Menu");
    SceneObject& panel = make("Panel");
    SceneObject& host = make("switch");
    Toggle& toggle = host.add<Toggle>();
    SwitchPanels& s = host.add<SwitchPanels>();
    s.Menu = &menu;
    s.Panel = &panel;
    for (const bool on : {true, false, true}) {
        toggle.set_on(on);
        EXPECT_EQ(menu.active_self(), on);
        EXPECT_EQ(panel.active_self(), !on);
    }
}

TEST_F(UiTest, AnimatorComesBackOnlyWithoutTheOwnInterstitial) {
    SceneObject& o = make("anim");
    Animator& a = o.add<Animator>();
    o.add<check>();
    backend.frame();
    // Switched off by hand; the component switches the animator on again within a frame, unless
    // the interstitial flag is set.
    a.set_enabled(false);
    Custom_Interstitial::custom_ins_started = true;
    backend.frames(3);
    EXPECT_FALSE(a.enabled());
    Custom_Interstitial::custom_ins_started = false;
    backend.frame();
    EXPECT_TRUE(a.enabled());
}

TEST_F(UiTest, ZoomLabelReadsTenTimesTheLevel) {
    std::unique_ptr<PrefStore> store = PrefStore::in_memory();
    // `install` gets a plain pointer and the store still belongs to this test. It is therefore
    // taken out at the end, before the store is destroyed.
    Prefs::install(store.get());
    SceneObject& o = make("zoom");
    TextLabel& l = o.add<TextLabel>();
    o.add<test>().zoom_level_text = &l;
    game_data::Instance()->zoom = 3;
    backend.frame();
    EXPECT_EQ(l.text, "30X");
    Prefs::install(nullptr);
}

// A development run shows the rate. With the game paused the label stays on but empty, as no game
// time passes to measure. Outside development runs the label itself is switched off.
TEST_F(UiTest, FrameRateReadoutInDevelopmentRunsOnly) {
    struct Case {
        bool dev;
        float scale;
        const char* text;
        bool shown;
    };
    for (const Case c : {Case{true, 1.0f, "60.00 FPS", true}, Case{true, 0.0f, "", true},
                         Case{false, 1.0f, "", false}}) {
        Application::set_development_build(c.dev);
        Time::set_scale(c.scale);
        SceneObject& o = make("fps");
        TextLabel& l = o.add<TextLabel>();
        o.add<HUDFPS>();
        // Just over one second, long enough for the readout to have filled in its text.
        backend.frames(62);
        EXPECT_EQ(l.text, c.text) << c.dev << c.scale;
        EXPECT_EQ(l.enabled, c.shown);
        if (c.dev && c.scale > 0) {
            // Green is the colour for a full 60 frames a second; it is checked only where a rate
            // was measured.
            EXPECT_EQ(l.colour, Colour(0, 1, 0, 1));
        }
        engine.destroy(o);
        backend.frame();
    }
}

} // namespace
} // namespace th::testing
