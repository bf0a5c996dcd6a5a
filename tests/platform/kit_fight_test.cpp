// Whole small fights, headless, through the kit's own controls and ray casts.
#include "kit_fixture.h"

#include "platform/audio/recording_audio_device.h"

#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/player_rig.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/soldier_template.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/physics/box_collider.h"

namespace th::testing {
namespace {

// Gives each test a complete player near the origin with a weapon in hand, plus probes for the
// wave system and the referee. The tests drive him through messages, look and walk input, or the
// weapon itself, then read the outcome from hit points, shot counters and the journal.
class KitFightTest : public KitTest {
  protected:
    // Journal entries carry the object's name, so counts such as "waves:EnemyDiedNew" and
    // "referee:CallGameFail" depend on the names given here.
    KitFightTest() {
        SceneObject& waves = engine.create_object("waves");
        waves.set_tag("wavesystem");
        waves.add<KitProbe>();
        SceneObject& referee = engine.create_object("referee");
        referee.add<KitProbe>();
        rig = build_player_rig(engine, {});
        // These fights hold the trigger with nobody on the look control to pull the view back
        // after each kick; the kick has its test with the controls.
        for (WeaponBehavior* w : rig.weapon_behaviours)
            w->recoilDegrees = 0.0f;
        // Links the player's death to the referee's probe, which journals CallGameFail.
        rig.player->set_game_manager(referee);
        // The first frame restores the weapon slot.
        backend.frame();
    }
    // The soldier is turned by the direction -at, so he faces the origin, where the player starts.
    // The position must not be the origin itself, as a zero vector gives no direction to face.
    SceneObject& soldier_at(const glm::vec3& at, const SoldierSettings& s = {}) {
        return *engine.instantiate(make_soldier_template(s), at, Transform::look_rotation(-at));
    }
    PlayerRig rig;
};

TEST_F(KitFightTest, PlayersWeaponKillsASoldierThroughRayCasts) {
    SceneObject& soldier = soldier_at({0, 0, 15});
    // The handle is taken while the soldier lives, because the plain references to him dangle once
    // his body is removed. The last check goes through the handle for that reason.
    ObjectHandle handle(&soldier);
    CharacterDamage& d = *soldier.get<CharacterDamage>();
    WeaponBehavior& pistol = *rig.player_weapons->current();
    ASSERT_EQ(rig.player_weapons->currentWeapon, 0);

    engine.send_message(*rig.root, "PressTrigger");
    // The limit of 600 frames is ten seconds at 60 frames a second, so a soldier who cannot be
    // killed fails the test instead of hanging it.
    ASSERT_TRUE(backend.frames_until([&] { return d.dead(); }, 600));
    engine.send_message(*rig.root, "ReleaseTrigger");
    EXPECT_GE(pistol.shots_fired(), 2) << "one shot does not kill";
    EXPECT_EQ(count("waves:EnemyDiedNew"), 1);

    // The body no longer takes shots: the trigger held on does not report him again.
    engine.send_message(*rig.root, "PressTrigger");
    // The trigger stays down through this second and the five that follow, so the body is under
    // fire until it is removed.
    run_seconds(1.0f);
    EXPECT_EQ(count("waves:EnemyDiedNew"), 1);
    run_seconds(5.0f);
    EXPECT_FALSE(handle) << "the body is removed";
}

TEST_F(KitFightTest, ShotsThatMissOrHitCoverDoNoHarm) {
    SceneObject& soldier = soldier_at({6, 0, 15});
    SceneObject& wall = engine.create_object("wall");
    wall.transform().set_position({0, 1.5f, 5});
    // Centred at height 1.5 and 3 high, the box runs from the ground to 3 m. It spans x from -1 to
    // 1 and stands between the player at z 0 and the soldier at z 12.
    wall.add<BoxCollider>().size = {2.0f, 3.0f, 0.3f};
    SceneObject& soldier_behind = soldier_at({0, 0, 12});
    engine.send_message(*rig.root, "PressTrigger");
    run_seconds(2.0f);
    // Proves that the gun really fired, since untouched hit points would mean nothing if no shot
    // had left it.
    EXPECT_GE(rig.player_weapons->current()->shots_fired(), 4);
    EXPECT_FLOAT_EQ(soldier.get<CharacterDamage>()->hitPoints, 100.0f) << "off to the side";
    EXPECT_FLOAT_EQ(soldier_behind.get<CharacterDamage>()->hitPoints, 100.0f) << "behind the wall";
}

TEST_F(KitFightTest, TurningTowardASoldierLetsThePlayerShootHim) {
    // He stands on +X while the player starts out facing +Z, so no shot can reach him until the
    // player has turned.
    SceneObject& soldier = soldier_at({10, 0, 0});
    CharacterDamage& d = *soldier.get<CharacterDamage>();
    // 90 degrees to the right at the default look speed.
    rig.walker->look({90.0f / (rig.walker->lookDegreesPerPixel * rig.walker->sensitivity), 0.0f});
    engine.send_message(*rig.root, "PressTrigger");
    EXPECT_TRUE(backend.frames_until([&] { return d.dead(); }, 600));
}

TEST_F(KitFightTest, SoldierShootsThePlayerDownAndTheRefereeHearsItOnce) {
    SceneObject& soldier = soldier_at({0, 0, 14});
    AI& ai = *soldier.get<AI>();
    ai.huntPlayer = true;
    ai.IsAllowToAttack = true;
    std::vector<float> health;
    rig.player->onHealthChanged.add([&](float h) { health.push_back(h); });

    // 60 * 90 is 5400 frames, a limit of a minute and a half of game time.
    ASSERT_TRUE(backend.frames_until([&] { return rig.player->dead(); }, 60 * 90));
    EXPECT_EQ(count("referee:CallGameFail"), 1);
    ASSERT_FALSE(health.empty());
    EXPECT_FLOAT_EQ(health.back(), 0.0f);
    // Each report must be lower than the one before, so a report without a loss, or a second
    // report of zero, would fail here.
    for (size_t i = 1; i < health.size(); ++i)
        EXPECT_LT(health[i], health[i - 1]);
    // A fair fight: it takes a good many shots, and some of them miss.
    EXPECT_GE(ai.shots_fired(), 17);
    // The count is taken right after the death and compared five seconds later. A soldier who went
    // on firing would raise it, and a second death report would show in the referee's count.
    const int shots = ai.shots_fired();
    run_seconds(5.0f);
    EXPECT_EQ(ai.shots_fired(), shots) << "he stops once the player is down";
    EXPECT_EQ(count("referee:CallGameFail"), 1);
}

TEST_F(KitFightTest, ShotsHurtsAndDeathsAreHeard) {
    RecordingAudioDevice audio;
    AudioDevice::install(&audio);
    // The recorder counts plays by clip name, so the clips can be silent as long as their names
    // differ.
    rig.weapon_behaviours[0]->fireSound = AudioClip::silence("pistol_shot", 0.3f);
    rig.weapon_behaviours[0]->reloadSound = AudioClip::silence("pistol_reload", 0.8f);
    rig.weapon_behaviours[0]->hitSound = AudioClip::silence("pistol_hit", 0.1f);
    rig.player->hurtSound = AudioClip::silence("hurt", 0.4f);
    rig.player->deathSound = AudioClip::silence("death", 1.0f);
    // A whole magazine into the air, and the reload after it.
    engine.send_message(*rig.root, "PressTrigger");
    // The last bullet starts the reload, so waiting for reloading() lets exactly one magazine out:
    // 12 shots and one reload sound. Releasing the trigger then keeps a second magazine from
    // upsetting the counts.
    ASSERT_TRUE(backend.frames_until([&] { return rig.weapon_behaviours[0]->reloading(); }, 600));
    engine.send_message(*rig.root, "ReleaseTrigger");
    EXPECT_EQ(audio.count("pistol_shot"), 12);
    EXPECT_EQ(audio.count("pistol_reload"), 1);
    EXPECT_EQ(audio.count("pistol_hit"), 0) << "shots into the air land on nobody";

    SoldierSettings s;
    s.fireSound = AudioClip::silence("soldier_shot", 0.3f);
    s.spreadDegrees = 0.0f;
    // With no spread each shot lands, and with no saved armour the player has 100 hit points: 100,
    // 60, 20, dead. That makes three shots, two hurt sounds and one death sound, as the fatal hit
    // plays the death clip in place of the hurt one.
    s.damage = 40.0f;
    SceneObject& soldier = soldier_at({0, 0, 10}, s);
    // A shot that lands is heard too.
    backend.frames_until([&] { return !rig.weapon_behaviours[0]->reloading(); }, 600);
    // The single shot below has to land, so its spread is taken away as well.
    rig.weapon_behaviours[0]->spreadDegrees = 0.0f;
    // The aim runs from the camera to a point 1 m above the soldier's feet. Aiming at his position
    // itself would point at the ground he stands on.
    const glm::vec3 eye = rig.camera->transform().position();
    rig.camera->transform().set_rotation(
        Transform::look_rotation(soldier.transform().position() + glm::vec3(0, 1.0f, 0) - eye));
    // Fires the weapon directly and not by the trigger, so exactly one shot leaves and the hit
    // counters can be compared with 1.
    ASSERT_TRUE(rig.weapon_behaviours[0]->Fire());
    EXPECT_EQ(audio.count("pistol_hit"), 1);
    EXPECT_EQ(rig.weapon_behaviours[0]->hits_landed(), 1);
    // He may attack only from here on, so his shots and the player's hurt sounds cannot mix with
    // the checks above.
    soldier.get<AI>()->IsAllowToAttack = true;
    ASSERT_TRUE(backend.frames_until([&] { return rig.player->dead(); }, 600));
    EXPECT_EQ(audio.count("soldier_shot"), 3);
    EXPECT_EQ(audio.count("hurt"), 2);
    EXPECT_EQ(audio.count("death"), 1);
    ASSERT_FALSE(audio.plays().empty());
    // The death clip must be the last sound played, and its source is the name of the player's
    // object.
    EXPECT_EQ(audio.plays().back().clip, "death");
    EXPECT_EQ(audio.plays().back().source, "Player");
    // The recorder is a local of this test, so it is taken out before it goes, while the engine
    // lives on until the fixture is torn down.
    AudioDevice::install(nullptr);
}

TEST_F(KitFightTest, WalkerMovesThePlayerFromTheJoystickAndWallsStopHim) {
    SceneObject& wall = engine.create_object("wall");
    wall.transform().set_position({0, 1.5f, 4});
    // The box is 0.5 thick around z 4, so its near face is at 3.75. It reaches from x -2 to 2.
    wall.add<BoxCollider>().size = {4.0f, 3.0f, 0.5f};
    rig.walker->set_move_input({0.0f, 1.0f});
    run_seconds(0.5f);
    EXPECT_NEAR(rig.root->transform().position().z, 3.0f, 0.2f) << "6 m/s for half a second";
    // Two more seconds at 6 m/s would carry him 12 m further if the wall let him through.
    run_seconds(2.0f);
    EXPECT_LT(rig.root->transform().position().z, 3.76f) << "the wall's face is at 3.75";
    rig.walker->set_move_input({1.0f, 0.0f});
    run_seconds(0.5f);
    EXPECT_NEAR(rig.root->transform().position().x, 3.0f, 0.2f) << "sideways along the wall";
}

TEST_F(KitFightTest, JumpNeedsTheGroundAndCrouchingLowersTheViewAndSlowsTheWalk) {
    rig.walker->Jump();
    run_seconds(0.2f);
    const float up = rig.root->transform().position().y;
    // The height is kept in `up`, and the second Jump is judged against it: a fresh jump would
    // gain more than the 0.4 m allowed in the next 0.1 s.
    EXPECT_GT(up, 0.5f);
    rig.walker->Jump(); // in the air: no second jump
    run_seconds(0.1f);
    EXPECT_LT(rig.root->transform().position().y, up + 0.4f);
    run_seconds(1.5f);
    EXPECT_NEAR(rig.root->transform().position().y, 0.0f, 0.01f);

    engine.send_message(*rig.root, "Crouch");
    // Leaves the camera time to come down to its crouching height before it is measured.
    run_seconds(0.5f);
    EXPECT_NEAR(rig.camera->transform().local_position().y, 1.0f, 1e-3f);
    rig.walker->set_move_input({0.0f, 1.0f});
    run_seconds(1.0f);
    // One second at half of 6 m/s gives 3 m.
    EXPECT_NEAR(rig.root->transform().position().z, 3.0f, 0.2f) << "half speed";
    engine.send_message(*rig.root, "Jump"); // stands up instead of jumping
    EXPECT_FALSE(rig.walker->crouching());
}

TEST_F(KitFightTest, LookPitchIsHeldWithinItsLimits) {
    // The input is far larger than the range of pitch, so the result has to be the limit itself.
    // Positive values look up.
    rig.walker->look({0.0f, 10000.0f});
    EXPECT_FLOAT_EQ(rig.walker->pitch(), rig.walker->maxPitch);
    // A forward y above 0.98 means a view raised by more than about 78 degrees, which shows that
    // the camera follows the pitch.
    EXPECT_GT(rig.camera->transform().forward().y, 0.98f);
    rig.walker->look({0.0f, -20000.0f});
    EXPECT_FLOAT_EQ(rig.walker->pitch(), -rig.walker->maxPitch);
}

} // namespace
} // namespace th::testing
