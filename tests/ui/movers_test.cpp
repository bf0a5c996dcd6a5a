// The slide-in movers, the death cry, the drag aid and the crate.
#include "ads/custom_interstitial.h"
#include "level/curve_move.h"
#include "level/curve_move_new.h"
#include "level/enemy_death_system.h"
#include "level/nl_drag_object.h"
#include "level/scifi_crate.h"
#include "platform/app/camera.h"
#include "platform/app/screen.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_rect.h"
#include "ui_fixture.h"

namespace th::testing {
namespace {

// Builds a mover at its resting place together with a companion object that the mover hides and
// later shows.
class MoverTest : public UiTest {
  protected:
    // The flag is static. Clearing it in the destructor restores it even when a test ends early.
    ~MoverTest() override { Custom_Interstitial::custom_ins_started = false; }
    // The resting place is set before the mover is added, since that is where the slide must end.
    // Each call makes a new companion, so `companion` belongs to the latest mover only.
    template <class M> M& mover(glm::vec3 rest) {
        SceneObject& o = make("mover");
        o.transform().set_local_position(rest);
        companion = &make("companion");
        M& m = o.add<M>();
        m.next_obj.emplace_back(companion);
        return m;
    }
    SceneObject* companion = nullptr;
};

// The slide comes from 200 units along the object's own negative X, so a turned object slides in
// from another side.
TEST_F(MoverTest, DefaultMoverStartsAlongItsOwnNegativeXAndArrives) {
    curveMove& m = mover<curveMove>({10, 5, 0});
    // Set after the mover was added and still taken into account, because the start of the slide
    // is worked out in the first frame.
    m.object().transform().set_local_rotation(
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    backend.frame(); // first frame: moved away, then the first step of the slide
    EXPECT_FALSE(companion->active_self());
    // Its own X axis points along +Y after the quarter turn: the slide starts 200 below its place
    // (the curve is 0 at the start, so the first step has not moved it yet).
    EXPECT_NEAR(m.object().transform().local_position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(m.object().transform().local_position().y, -195.0f, 1e-3f);
    backend.frames(60);
    EXPECT_NEAR(m.object().transform().local_position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(m.object().transform().local_position().y, 5.0f, 1e-3f);
    EXPECT_TRUE(companion->active_self());
}

TEST_F(MoverTest, NextObjectsShowOnceAtFourTenthsUntilShownAnew) {
    CurveMoveNew& m = mover<CurveMoveNew>({0, 0, 0});
    backend.frame();
    // Starts at 1 for the frame already run above. The limit of 100 ends the loop if the companion
    // never shows.
    int frames_until_shown = 1;
    while (!companion->active_self() && frames_until_shown < 100) {
        backend.frame();
        ++frames_until_shown;
    }
    // speed 2 at 1/60 s: 0.4 is reached after 12 steps, seen at the start of the 13th frame.
    EXPECT_EQ(frames_until_shown, 13);
    // Hidden by hand in the middle of the slide. A mover that showed its companion in each frame
    // past 0.4 would bring it back.
    companion->set_active(false);
    backend.frames(30);
    EXPECT_FALSE(companion->active_self()) << "shown only once per showing";
    // A new showing starts the slide over: the companion is hidden at once and shown again at 0.4,
    // well within the 30 frames.
    m.object().set_active(false);
    m.object().set_active(true);
    EXPECT_FALSE(companion->active_self());
    backend.frames(30);
    EXPECT_TRUE(companion->active_self());
}

TEST_F(MoverTest, PausedGameSlideEndsOnTheFortyFirstFrame) {
    Time::set_scale(0.0f);
    CurveMoveNew& m = mover<CurveMoveNew>({0, 0, 0});
    backend.frame(); // first frame: set-up and the first 0.025
    int frames = 1;
    // Has no frame limit: it ends only because a paused slide still gains 0.025 a frame. Forty
    // steps make 1 on paper; the expected 41 means that the rounded sum is still just below 1
    // after forty.
    while (m.incrementStep < 1.0f) {
        backend.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 41);
    EXPECT_NEAR(m.object().transform().local_position().x, 0.0f, 1e-4f);
}

// Each of the two conditions is switched on alone in the middle of the slide. The slide must hold
// its place and then go on from there, not start over.
TEST_F(MoverTest, OwnInterstitialAndRatePanelFreezeTheSlide) {
    curveMove& m = mover<curveMove>({0, 0, 0});
    SceneObject& rate = make("rate");
    rate.set_active(false);
    m.RATE_PANEL = &rate;
    backend.frames(3);
    const float x = m.object().transform().local_position().x;
    const float step = m.incrementStep;
    // Both comparisons below are exact, since a frozen mover may not change its position or its
    // progress at all.
    Custom_Interstitial::custom_ins_started = true;
    backend.frames(10);
    EXPECT_EQ(m.object().transform().local_position().x, x);
    EXPECT_EQ(m.incrementStep, step);
    Custom_Interstitial::custom_ins_started = false;
    rate.set_active(true);
    backend.frames(10);
    EXPECT_EQ(m.incrementStep, step) << "curveMove also waits for its rate panel";
    rate.set_active(false);
    backend.frames(60);
    EXPECT_NEAR(m.object().transform().local_position().x, 0.0f, 1e-3f);
}

// On an object with a `UiRect` the mover works on the anchored position instead of the
// transform's.
TEST_F(MoverTest, UiElementSlidesItsAnchoredPositionAndJumpsHome) {
    SceneObject& o = make("panel");
    UiRect& r = o.add<UiRect>();
    r.anchored_position = {30, 40};
    CurveMoveNew& m = o.add<CurveMoveNew>();
    backend.frame();
    // The slide starts 200 to the left of its place, 30 - 200 = -170, and the first step has not
    // moved it yet.
    EXPECT_LT(r.anchored_position.x, -100.0f);
    EXPECT_FLOAT_EQ(r.anchored_position.y, 40.0f);
    backend.frames(60);
    EXPECT_NEAR(r.anchored_position.x, 30.0f, 1e-3f);
    EXPECT_TRUE(m.call("set_defined_pos"));
}

class DeathCryTest : public UiTest {
  protected:
    // Makes an enemy with `clips` half-second clips named "die0", "die1" and so on, so that a test
    // can tell by name which one was chosen. The clips are added before the first frame, when the
    // enemy picks one.
    EnemyDeathSystem& enemy(int clips) {
        SceneObject& o = make("enemy");
        o.add<AudioSource>();
        EnemyDeathSystem& d = o.add<EnemyDeathSystem>();
        for (int i = 0; i < clips; ++i)
            d.DieClips.push_back(AudioClip::silence("die" + std::to_string(i), 0.5f));
        return d;
    }
};

TEST_F(DeathCryTest, EnemiesPlacedInARowNeverShareTheirDeathClip) {
    // The static index of the clip used last, shared by all enemies. At 0 it bars the first enemy
    // from "die0".
    EnemyDeathSystem::VocalNumber = 0;
    std::string last;
    // Forty enemies give 39 neighbouring pairs. With three clips picked freely, the chance that no
    // pair matches would be (2/3)^39, below one in a million, so a lost rule shows up.
    for (int i = 0; i < 40; ++i) {
        EnemyDeathSystem& d = enemy(3);
        backend.frame();
        // The clip is on the source after one frame, before any death sound is asked for.
        const std::string clip = d.object().get<AudioSource>()->clip->name();
        EXPECT_NE(clip, last);
        if (i == 0) {
            EXPECT_NE(clip, "die0") << "the last clip is 0 at program start";
        }
        last = clip;
    }
}

// The two ends of the no-repeat rule: with no clips there is nothing to pick, and with a single
// clip the rule has to give way, or the enemy would stay silent.
TEST_F(DeathCryTest, WithoutClipsTheEnemyIsSilentAndOneClipIsAlwaysUsed) {
    EnemyDeathSystem& silent = enemy(0);
    EnemyDeathSystem& single = enemy(1);
    backend.frame();
    silent.PlaySound();
    EXPECT_FALSE(silent.object().get<AudioSource>()->is_playing());
    single.PlaySound();
    EXPECT_TRUE(single.object().get<AudioSource>()->is_playing());
}

TEST_F(UiTest, CrateShowsItsContents) {
    SceneObject& a = make("a");
    SceneObject& b = make("b");
    a.set_active(false);
    b.set_active(false);
    ScifiCrate& crate = make("crate").add<ScifiCrate>();
    // The crate holds handles to objects that stand on their own in the scene, not its children.
    crate.objs = {ObjectHandle(&a), ObjectHandle(&b)};
    EXPECT_TRUE(crate.call("OnThem"));
    EXPECT_TRUE(a.active_self());
    EXPECT_TRUE(b.active_self());
}

} // namespace
} // namespace th::testing

namespace th::testing {
namespace {

TEST_F(UiTest, DragAidCarriesTheBodyUnderTheMouseWhileAltAndTheRightButtonAreHeld) {
    // Input state is static, so it is cleared here and again at the end.
    Input::reset();
    PointerDispatcher pointers(engine);
    SceneObject& eye = make("Main Camera");
    eye.set_tag(Camera::main_tag);
    eye.add<Camera>();
    SceneObject& crate = make("crate");
    // Ten units straight ahead of the camera, which puts the crate under the centre of the screen.
    // The collider gives the pointer something to hit there.
    crate.transform().set_position({0, 0, 10});
    crate.add<BoxCollider>().size = {1, 1, 1};
    RigidBody& body = crate.add<RigidBody>();
    Nl_DragObject& drag = crate.add<Nl_DragObject>();
    const glm::vec2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    ScriptedInput::mouse_move(centre);
    backend.frame();
    ScriptedInput::mouse_down(MouseButton::right);
    backend.frame();
    EXPECT_FALSE(drag.isTaken) << "not without the left Alt key";
    // The button is released and pressed again so that the new press comes while Alt is already
    // held.
    ScriptedInput::mouse_up(MouseButton::right);
    ScriptedInput::key_down(Key::left_alt);
    backend.frame();
    ScriptedInput::mouse_down(MouseButton::right);
    backend.frame();
    ASSERT_TRUE(drag.isTaken);
    // Gravity is off while the body is carried, so that it does not fall away from the mouse, and
    // must come back on release.
    EXPECT_FALSE(body.use_gravity);
    ScriptedInput::mouse_move(centre + glm::vec2(100, 0));
    backend.frames(2);
    EXPECT_GT(crate.transform().position().x, 0.5f) << "carried to the right with the mouse";
    // The crate stays about as far from the camera as when it was taken, here 10, give or take
    // 0.6.
    EXPECT_NEAR(glm::length(crate.transform().position() - eye.transform().position()), 10.0f,
                0.6f);
    ScriptedInput::mouse_up(MouseButton::right);
    backend.frame();
    EXPECT_FALSE(drag.isTaken);
    EXPECT_TRUE(body.use_gravity);
    ScriptedInput::key_up(Key::left_alt);
    Input::reset();
}

} // namespace
} // namespace th::testing
