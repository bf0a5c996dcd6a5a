// The panel animations: pop-up, the two image fades, the tint overlay, the scratch reveal, clips
// and spinners.
#include "platform/animation/clip_animation.h"
#include "platform/animation/renderer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "ui/curve_fadeout.h"
#include "ui/curve_fadeout_image.h"
#include "ui/fade.h"
#include "ui/fade_in_out.h"
#include "ui/look_at_player.h"
#include "ui/on_enable_anim.h"
#include "ui/popup_scaling.h"
#include "ui/rotate.h"
#include "ui/scratch_effect.h"
#include "ui_fixture.h"

#include "audio/game_manager1.h"

#include <glm/gtc/quaternion.hpp>

namespace th::testing {
namespace {

// With the time scale at 0 no game time passes, so the pop-up must move by a fixed step per frame
// or it would never open.
TEST_F(UiTest, PopupOnAPausedGameGrowsThreeHundredthsAFrameBlendingTwice) {
    Time::set_scale(0.0f);
    SceneObject& o = make("popup");
    popup_scaling& p = o.add<popup_scaling>();
    p.initial_scale_factor = 0.5f;
    backend.frame(); // first frame: scale 0.5, then the first paused step
    // Step: progress 0.03, scale 0.5 -> 0.5 + 0.5 * 0.03 = 0.515, then again by 0.03.
    const float once = 0.5f + 0.5f * 0.03f;
    // The second blend starts from the result of the first: 0.515 + 0.485 * 0.03 = 0.52955. A
    // single blend would stop at 0.515, well outside the tolerance.
    EXPECT_NEAR(o.transform().local_scale().x, once + (1.0f - once) * 0.03f, 1e-6f);
    EXPECT_NEAR(p.incrementStep, 0.03f, 1e-6f);
    // Progress needs 34 steps of 0.03 to pass 1; with the first frame, 41 have run by now. The
    // scale must end on 1 exactly, without overshooting.
    backend.frames(40);
    EXPECT_GE(p.incrementStep, 1.0f);
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1.0f);
}

// The first showing runs to its end, then the object is switched off and on to show what a second
// showing repeats and what it skips.
TEST_F(UiTest, FinishedPopupWithoutQuickSlideDoesNotGrowAgainButReshowsItsNextObjects) {
    SceneObject& o = make("popup");
    SceneObject& next = make("next");
    popup_scaling& p = o.add<popup_scaling>();
    p.QuickSlideOnEnable = false;
    p.next_obj.emplace_back(&next);
    o.transform().set_local_scale(glm::vec3(0.2f));
    backend.frames(70);
    ASSERT_TRUE(next.active_self());
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1.0f);
    // Switching the object off and on runs its show handling at once. The next objects are
    // therefore hidden before a frame has passed, and come back in the frame after.
    o.set_active(false);
    o.set_active(true);
    EXPECT_FALSE(next.active_self()) << "hidden at the show";
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1.0f);
    backend.frame();
    EXPECT_TRUE(next.active_self()) << "shown again at the next frame";
}

TEST_F(UiTest, SoundTimedPopupPlaysItsHitAtATenthAndSpawnsTheEffect) {
    // Counts the calls of the template's factory, which holds it by reference, so the effect is
    // counted even though no pointer to it is kept.
    int spawned = 0;
    engine.register_template({"burst", [&](Engine& e) -> SceneObject& {
                                  ++spawned;
                                  return e.create_object("burst");
                              }});
    for (const bool muted : {false, true}) {
        GameManager1::isSoundMute = muted;
        spawned = 0;
        SceneObject& o = make(muted ? "muted" : "loud");
        AudioSource& source = o.add<AudioSource>();
        popup_scaling& p = o.add<popup_scaling>();
        p.is_sound_depended = true;
        p.hit_sound = AudioClip::silence("hit", 1.0f);
        p.sound_end_effect = "burst";
        backend.frame();
        // Holds the length of the hit in seconds, or 0 when muted, in which case the pop-up's own
        // speed sets the pace.
        EXPECT_EQ(p.sound_time, muted ? 0.0f : 1.0f);
        // Paced by the one-second hit: a tenth is 6 frames; muted it runs at `speed` (1 a second).
        backend.frames(3);
        // Four frames have run, a progress of 4/60 or about 0.067, still short of a tenth. Three
        // more make 7/60, about 0.117, which is past it.
        EXPECT_EQ(spawned, 0) << muted;
        backend.frames(3);
        EXPECT_EQ(spawned, 1) << muted;
        // The flag is cleared when the hit falls, so the hit and its effect come once.
        EXPECT_FALSE(p.is_sound_depended);
        EXPECT_EQ(source.is_playing(), !muted);
        engine.destroy(o);
        backend.frame();
    }
    // The mute flag is static and would carry over into later tests.
    GameManager1::isSoundMute = false;
}

// The starting alpha depends on whether the object has been shown before: 0.5 at the first
// showing, 0 at the second.
TEST_F(UiTest, RawImageFadeStartsHalfClearTheFirstTimeThenFullyClear) {
    SceneObject& o = make("raw");
    RawImage& img = o.add<RawImage>();
    img.colour = {0.2f, 0.4f, 0.6f, 1.0f};
    curve_fadeout& f = o.add<curve_fadeout>();
    f.curve = AnimationCurve::linear(0, 0, 1, 0); // holds the alpha where the set-up put it
    backend.frame();
    EXPECT_FLOAT_EQ(img.colour.a, 0.5f);
    EXPECT_FLOAT_EQ(img.colour.r, 0.2f);
    o.set_active(false);
    o.set_active(true);
    // Read without a frame in between, so the alpha is set by the showing itself, not by the first
    // step of the fade.
    EXPECT_FLOAT_EQ(img.colour.a, 0.0f);
    f.curve = AnimationCurve::linear(0, 0, 1, 1);
    backend.frames(40);
    EXPECT_FLOAT_EQ(img.colour.a, 1.0f);
}

// Both fades add a fixed 0.03 a frame when they take the game for paused, but draw the line at
// different speeds. The image fade does so at 0.9 and not at 1; the raw one at 0.1 and not at 0.5.
TEST_F(UiTest, ImageFadeTakesSlowedGamesForPausedButTheRawFadeDoesNot) {
    struct Case {
        float scale;
        bool image_steps, raw_steps;
    };
    for (const Case c : {Case{0.1f, true, true}, Case{0.5f, true, false}, Case{0.9f, true, false},
                         Case{1.0f, false, false}}) {
        Time::set_scale(c.scale);
        SceneObject& a = make("image");
        a.add<Image>();
        curve_fadeout_image& fi = a.add<curve_fadeout_image>();
        SceneObject& b = make("raw");
        b.add<RawImage>();
        curve_fadeout& fr = b.add<curve_fadeout>();
        backend.frame();
        // The share of the step that comes from game time. It is worked out from the image fade's
        // speed and used for both, so the two components must have the same default speed.
        const float plain = fi.speed * backend.frame_time() * c.scale;
        EXPECT_NEAR(fi.incrementStep, plain + (c.image_steps ? 0.03f : 0.0f), 1e-6f) << c.scale;
        EXPECT_NEAR(fr.incrementStep, plain + (c.raw_steps ? 0.03f : 0.0f), 1e-6f) << c.scale;
        engine.destroy(a);
        engine.destroy(b);
        backend.frame();
    }
}

// The offsets run from 1 to 0, so this fade clears the image. At its end `should_disable` switches
// the fade's own object off and the next object on, all within 31 frames.
TEST_F(UiTest, ImageFadeEndsHiddenAndShowsWhatFollows) {
    SceneObject& o = make("Fade");
    Image& img = o.add<Image>();
    img.colour = {0, 0, 0, 1};
    SceneObject& next = make("next");
    next.set_active(false);
    curve_fadeout_image& f = o.add<curve_fadeout_image>();
    f.initial_offset = 1.0f;
    f.final_offset = 0.0f;
    f.should_disable = true;
    f.next_obj.emplace_back(&next);
    backend.frames(31);
    EXPECT_NEAR(img.colour.a, 0.0f, 1e-6f);
    EXPECT_FALSE(o.active_self());
    EXPECT_TRUE(next.active_self());
}

TEST_F(UiTest, TintOverlayStopsAtHalf) {
    SceneObject& o = make("overlay");
    Renderer& r = o.add<Renderer>();
    r.material().set_color("_TintColor", {1, 0, 0, 0.8f});
    fade_in_out& f = o.add<fade_in_out>();
    f.render_to_fade = &r;
    f.fade_out();
    backend.frames(120);
    const glm::vec4 c = r.material().color("_TintColor");
    EXPECT_FALSE(f.is_fade_out);
    EXPECT_GE(c.a, 0.5f);
    // The fade stops at the first frame at or past one half, so it may overshoot by less than one
    // step: 0.7 / 60 is about 0.0117, which puts the alpha between 0.5 and about 0.5117.
    EXPECT_LT(c.a, 0.5f + 0.7f / 60.0f + 1e-6f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
}

// About Y the spinner turns 10 degrees a frame, which is 600 a second at 60 frames. About the
// other axes it turns 10 degrees a second, and a minus sign reverses it.
TEST_F(UiTest, SpinnersTurnPerFrameAboutYAndPerSecondOtherwise) {
    struct Case {
        const char* along;
        glm::vec3 axis;
        float degrees_per_second;
    };
    for (const Case c : {Case{"y", {0, 1, 0}, 600.0f}, Case{"x", {1, 0, 0}, 10.0f},
                         Case{"-z", {0, 0, 1}, -10.0f}}) {
        SceneObject& o = make(c.along);
        rotate& r = o.add<rotate>();
        r.rotate_along = c.along;
        backend.frames(6); // a tenth of a second
        // The turn expected after six frames: 60 degrees for "y", 1 for "x" and -1 for "-z".
        const glm::quat want = glm::angleAxis(glm::radians(c.degrees_per_second / 10.0f), c.axis);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(o.transform().local_rotation(), want)), 1.0f, 1e-5f)
            << c.along;
        engine.destroy(o);
    }
    LogCapture log;
    SceneObject& bad = make("wheel");
    bad.add<rotate>().rotate_along = "w";
    backend.frames(2);
    // An unknown axis is logged once a frame, two lines for two frames, and leaves the object
    // unturned.
    EXPECT_EQ(log.count("please! check your cordinate for rotating for wheel"), 2);
    EXPECT_NEAR(std::abs(glm::dot(bad.transform().local_rotation(), glm::quat(1, 0, 0, 0))), 1.0f,
                1e-6f);
}

TEST_F(UiTest, ScratchDrawsItsFinalScaleOnceAndGrowsAfterTheScratch) {
    // The final scale is drawn at random, so twenty objects are made to check its range. The
    // slower growth checks run for the first object only.
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = make("scratch");
        SceneObject& child = engine.create_object("child", &o);
        Image& img = child.add<Image>();
        img.fill_method = FillMethod::horizontal;
        scratch_effect& s = o.add<scratch_effect>();
        s.child_image = &img;
        backend.frame();
        // A copy, so that a second draw would show up as a difference further down.
        const glm::vec3 drawn = s.final_scale;
        EXPECT_GE(drawn.x, 2.5f);
        EXPECT_LE(drawn.x, 3.0f);
        EXPECT_GE(drawn.y, 1.0f);
        EXPECT_LE(drawn.y, 1.3f);
        if (i > 0) continue;
        backend.frames(15); // the quarter-second scratch
        EXPECT_FLOAT_EQ(img.fill_amount(), 1.0f);
        // The scratch has only just finished, so the growth towards at least 2.5 has hardly begun.
        EXPECT_LT(o.transform().local_scale().x, 1.5f);
        backend.frames(100);
        EXPECT_FLOAT_EQ(o.transform().local_scale().x, drawn.x);
        // A second showing must neither draw a new scale nor grow the object again from its
        // present size.
        o.set_active(false);
        o.set_active(true);
        backend.frames(5);
        EXPECT_EQ(s.final_scale, drawn) << "no second draw";
        EXPECT_FLOAT_EQ(o.transform().local_scale().x, drawn.x) << "grown once";
    }
}

TEST_F(UiTest, OneShotClipHidesItsObjectAfterTheClip) {
    SceneObject& o = make("flash");
    ClipAnimation& a = o.add<ClipAnimation>();
    // The component below is given no clip name, so it plays this one by its own default. At a
    // quarter of a second the clip lasts 15 frames: still showing after 10, hidden by 20.
    a.add_clip("fired_anim_1", 0.25f);
    o.add<on_enable_anim>();
    backend.frames(10);
    EXPECT_TRUE(o.active_self());
    EXPECT_EQ(a.current_clip(), "fired_anim_1");
    backend.frames(10);
    EXPECT_FALSE(o.active_self());
}

TEST_F(UiTest, FadeInCrossFadesToItsClip) {
    SceneObject& o = make("title");
    ClipAnimation& a = o.add<ClipAnimation>();
    a.add_clip("idle", 1.0f, true);
    a.add_clip("glow", 1.0f);
    o.add<fade>().anim_name = "glow";
    backend.frame();
    EXPECT_TRUE(o.get<fade>()->call("fade_in"));
    // Stops the test before `back()` is called on an empty list. The last start is the one that
    // counts, as the looping clip may have been started before it.
    ASSERT_FALSE(a.starts().empty());
    EXPECT_EQ(a.starts().back().clip, "glow");
    EXPECT_TRUE(a.starts().back().cross_fade);
}

TEST_F(UiTest, LookAtPlayerClosesInByATenthEachFrame) {
    SceneObject& player = make("Player");
    player.set_tag("Player");
    player.transform().set_position({10, 0, 0});
    SceneObject& o = make("head");
    o.add<look_at_player>();
    backend.frames(2); // first frame finds the player, then a tenth of the turn twice
    const glm::quat full = Transform::look_rotation({1, 0, 0});
    const glm::quat once = glm::slerp(glm::quat(1, 0, 0, 0), full, 0.1f);
    // Each frame covers a tenth of what is left, not of the whole: of 90 degrees, 9 in the first
    // frame and 8.1 in the second, 17.1 in all. After 102 frames less than 0.01 degrees remain.
    const glm::quat twice = glm::slerp(once, full, 0.1f);
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), twice)), 1.0f, 1e-5f);
    backend.frames(100);
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), full)), 1.0f, 1e-4f);
}

} // namespace
} // namespace th::testing
