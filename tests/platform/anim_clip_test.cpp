// Clip animations over game time, cross-fades, showing and hiding; animator parameters and their
// record; material colours by name.
#include "engine_fixture.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_animation.h"
#include "platform/animation/renderer.h"

namespace th::testing {
namespace {

// Drives clip animations, animators and materials through a running engine and checks what they
// report. Game time advances by backend.frames, at 1/60 s a frame while the time scale is 1, so
// clip lengths and fades are checked to within a frame or two. The fixture supplies an animation
// that starts nothing by itself; the tests then call play or cross_fade, step frames and look at
// is_playing and the list of starts. The animator and material tests use the plain engine fixture.
class ClipAnimationTest : public EngineTest {
  protected:
    ClipAnimation& animation_on(const char* name) {
        SceneObject& o = engine.create_object(name);
        // The object is off while its component is set up, so that when it is turned on
        // play_automatically is already false and both clips are known. Otherwise a clip could
        // start before the test asks for one.
        o.set_active(false);
        ClipAnimation& a = o.add<ClipAnimation>();
        a.play_automatically = false;
        // Half a second is 30 frames. This clip ends by itself, while "pulse" loops and has to be
        // stopped or faded out.
        a.add_clip("fired_anim_1", 0.5f);
        a.add_clip("pulse", 1.0f, true);
        o.set_active(true);
        return a;
    }
};

TEST_F(ClipAnimationTest, ClipPlaysForItsLengthInGameTimeAndHoldsWhilePaused) {
    ClipAnimation& a = animation_on("bullet");
    EXPECT_TRUE(a.play("fired_anim_1"));
    backend.frames(20);
    engine.set_time_scale(0.0f);
    // At time scale 0 these frames add no game time. The clip has played 20 of its 30 frames
    // before the pause and still has 10 to go after it.
    backend.frames(600);
    EXPECT_TRUE(a.is_playing());
    engine.set_time_scale(1.0f);
    backend.frames(9); // 29/60 s of game time
    EXPECT_TRUE(a.is_playing("fired_anim_1"));
    backend.frames(1);
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(a.clip_length("fired_anim_1"), 0.5f);
    EXPECT_EQ(a.clip_length("missing"), std::nullopt);
}

TEST_F(ClipAnimationTest, CrossFadeStartsTheNewClipWhileTheOldFadesOut) {
    ClipAnimation& a = animation_on("panel");
    a.play("pulse");
    backend.frames(6);
    EXPECT_TRUE(a.cross_fade("fired_anim_1", 0.25f));
    EXPECT_EQ(a.current_clip(), "fired_anim_1");
    EXPECT_TRUE(a.is_playing("pulse"));
    // The fade lasts 0.25 s, which is 15 frames. After 14 frames the old clip still counts as
    // playing; two more pass the end, at 16/60 = 0.267 s.
    backend.frames(14);
    EXPECT_TRUE(a.is_playing("pulse"));
    backend.frames(2);
    EXPECT_FALSE(a.is_playing("pulse")) << "the fade is over after 0.25 s";
    EXPECT_TRUE(a.is_playing("fired_anim_1"));
    ASSERT_EQ(a.starts().size(), 2u);
    EXPECT_TRUE(a.starts()[1].cross_fade);
    EXPECT_FLOAT_EQ(a.starts()[1].fade_length, 0.25f);
}

TEST_F(ClipAnimationTest, CrossFadeToThePlayingClipCarriesItOnButRestartsAFinishedOne) {
    ClipAnimation& a = animation_on("shot");
    a.cross_fade("fired_anim_1");
    backend.frames(20);
    // The clip is still running, so this call neither rewinds it nor adds a start. A restart here
    // would keep it playing for 20 frames beyond the check below.
    a.cross_fade("fired_anim_1");
    backend.frames(10); // 0.5 s since the first start
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(a.starts().size(), 1u);
    a.cross_fade("fired_anim_1");
    EXPECT_TRUE(a.is_playing());
    EXPECT_EQ(a.starts().size(), 2u);
}

TEST_F(ClipAnimationTest, ShowingPlaysTheDefaultClipAndHidingOrTurningOffStopsIt) {
    SceneObject& o = engine.create_object("level_slot");
    o.set_active(false);
    ClipAnimation& a = o.add<ClipAnimation>();
    a.add_clip("pulse", 1.0f, true);
    // Nothing assigns default_clip: the added clip has become the default.
    EXPECT_EQ(a.default_clip, "pulse");
    o.set_active(true);
    EXPECT_TRUE(a.is_playing("pulse"));
    a.set_enabled(false);
    EXPECT_FALSE(a.is_playing());
    EXPECT_FALSE(a.play("pulse")) << "an animation that is off plays nothing";
    a.set_enabled(true);
    EXPECT_TRUE(a.is_playing("pulse"));
    // Ten seconds, or ten rounds of the one-second clip.
    backend.frames(600);
    EXPECT_TRUE(a.is_playing()) << "a looping clip goes on";
    o.set_active(false);
    EXPECT_FALSE(a.is_playing());
}

TEST_F(ClipAnimationTest, UnknownClipSaysSoAndPlaysNothing) {
    ClipAnimation& a = animation_on("crate");
    a.play("pulse");
    LogCapture log;
    EXPECT_FALSE(a.play("open"));
    EXPECT_FALSE(a.cross_fade("open"));
    EXPECT_EQ(log.count("no clip named 'open'"), 2);
    // A failed request leaves the running clip alone; each of the two calls logs its own line.
    EXPECT_EQ(a.current_clip(), "pulse");
    EXPECT_TRUE(a.is_playing("pulse"));
}

using AnimatorTest = EngineTest;
using MaterialTest = EngineTest;

TEST_F(AnimatorTest, AnimatorKeepsItsParametersAndRecordsEveryChange) {
    SceneObject& o = engine.create_object("privacy_policy_button");
    Animator& an = o.add<Animator>();
    an.set_bool("move_out", true);
    an.set_bool("move_back", false);
    backend.frames(3);
    an.set_enabled(false);
    // Parameters can be changed while the animator is off; the record notes that state in its
    // enabled field.
    an.set_trigger("next");
    EXPECT_TRUE(an.get_bool("move_out"));
    EXPECT_FALSE(an.get_bool("move_back"));
    EXPECT_FALSE(an.get_bool("never_set"));
    EXPECT_TRUE(an.is_trigger_set("next"));
    EXPECT_TRUE(an.take_trigger("next"));
    EXPECT_FALSE(an.take_trigger("next")) << "a trigger is taken once";
    an.set_trigger("pre");
    an.reset_trigger("pre");
    EXPECT_FALSE(an.is_trigger_set("pre"));

    const auto& ch = an.changes();
    // Five changes: two set_bool, two set_trigger and one reset_trigger. Reading a parameter and
    // taking a trigger are not recorded.
    ASSERT_EQ(ch.size(), 5u);
    EXPECT_EQ(ch[0].kind, Animator::ChangeKind::set_bool);
    EXPECT_EQ(ch[0].name, "move_out");
    EXPECT_TRUE(ch[0].value);
    EXPECT_TRUE(ch[0].enabled);
    EXPECT_EQ(ch[2].kind, Animator::ChangeKind::set_trigger);
    EXPECT_FALSE(ch[2].enabled);
    EXPECT_NEAR(ch[2].game_time, 3.0 / 60.0, 1e-6);
    EXPECT_EQ(ch[4].kind, Animator::ChangeKind::reset_trigger);
}

TEST_F(MaterialTest, MaterialColoursAreFoundByNameAndAMissingOneSaysSo) {
    Renderer& r = engine.create_object("overlay").add<Renderer>();
    r.material().set_color("_TintColor", {0.5f, 0.5f, 0.5f, 0.25f});
    EXPECT_EQ(r.material().color("_TintColor"), glm::vec4(0.5f, 0.5f, 0.5f, 0.25f));
    LogCapture log;
    // An unknown name gives all zeros, alpha included, besides the log line.
    EXPECT_EQ(r.material().color("_Color"), glm::vec4(0.0f));
    EXPECT_TRUE(log.contains("no colour '_Color'"));
}

} // namespace
} // namespace th::testing
