// Enemy soldiers: the order of a death and its single report, the fall and removal, noticing
// the player, attacking only while allowed, cover.
#include "kit_fixture.h"

#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/soldier_template.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"

namespace th::testing {
namespace {

// Sets soldiers from the soldier template against a player in a nearly empty scene and checks
// their damage, AI state, shots and positions. Deaths are followed through the journal, where each
// KitProbe notes the messages that reach its object under the object's name. Tests place the
// objects, change settings or AI fields, run a frame or two so that the components get going, and
// then let time pass. A soldier does not shoot until IsAllowToAttack is set, so tests that need
// shots turn it on.
class KitEnemyTest : public KitTest {
  protected:
    SceneObject& make_wave_system() {
        SceneObject& waves = engine.create_object("waves");
        waves.set_tag("wavesystem");
        // The probe writes what this object receives into the journal, prefixed with its name, as
        // in "waves:EnemyDiedNew".
        waves.add<KitProbe>();
        return waves;
    }
    /// A soldier with his feet at `at`.
    SceneObject& make_soldier(const glm::vec3& at, SoldierSettings s = {}) {
        // The quaternion takes w first, so this is no rotation at all.
        SceneObject* o = engine.instantiate(make_soldier_template(s), at, glm::quat(1, 0, 0, 0));
        return *o;
    }
    /// A player standing at `at` with a body the soldiers can hit.
    FPSPlayer& make_player(const glm::vec3& at) {
        SceneObject& p = engine.create_object("Player");
        p.set_tag("Player");
        p.set_layer(KitLayers::player);
        auto& c = p.add<CapsuleCollider>();
        // Half the height of 1.8, so the capsule runs from 0 to 1.8 and the object's position is
        // at the feet.
        c.center = {0.0f, 0.9f, 0.0f};
        c.radius = 0.4f;
        c.height = 1.8f;
        p.transform().set_position(at);
        return p.add<FPSPlayer>();
    }
};

TEST_F(KitEnemyTest, DeathCriesThenRaisesOnDieThenReportsOnceEvenWhenHitAgain) {
    make_wave_system();
    SceneObject& soldier = make_soldier({0, 0, 10});
    // A child of the soldier, so that the death cry has a receiver and its place in the order can
    // be seen.
    SceneObject& cry = engine.create_object("cry", &soldier);
    cry.add<KitProbe>();
    CharacterDamage& d = *soldier.get<CharacterDamage>();
    d.onDie.add([] { journal().push_back("onDie"); });
    backend.frame();

    // One hit of 60 is survived and the second kills. The two after that, one called and one sent
    // as a message, fall on a dead soldier and must add nothing to the journal.
    d.ApplyDamage(60.0f);
    EXPECT_TRUE(journal().empty());
    d.ApplyDamage(60.0f);
    d.ApplyDamage(60.0f);
    engine.send_message(soldier, "ApplyDamage", 100.0f);
    EXPECT_TRUE(d.dead());
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"cry:PlaySound", "onDie", "waves:EnemyDiedNew"}));
}

TEST_F(KitEnemyTest, DeathWithoutCryOrWaveSystemStillRaisesOnDie) {
    SceneObject& soldier = make_soldier({0, 0, 10});
    CharacterDamage& d = *soldier.get<CharacterDamage>();
    int died = 0;
    d.onDie.add([&] { ++died; });
    backend.frame();
    EXPECT_FALSE(d.WaveSystemScript);
    d.ApplyDamage(1000.0f);
    EXPECT_EQ(died, 1);
}

TEST_F(KitEnemyTest, WaveSystemMissingWhenShownIsLookedForAgainAtDeath) {
    SceneObject& soldier = make_soldier({0, 0, 10});
    // This frame passes with no wave system in the scene, so the soldier cannot have found one
    // until his death.
    backend.frame();
    make_wave_system();
    soldier.get<CharacterDamage>()->ApplyDamage(1000.0f);
    EXPECT_EQ(count("waves:EnemyDiedNew"), 1);
}

TEST_F(KitEnemyTest, DeadSoldierFallsLeavesTheAimLayersAndIsRemovedAfterTheDelay) {
    SoldierSettings s;
    s.removeDelay = 2.0f;
    SceneObject& soldier = make_soldier({0, 0, 10}, s);
    // The handle turns false once the object is removed, while the plain reference must not be
    // used after that.
    ObjectHandle handle(&soldier);
    backend.frame();
    soldier.get<CharacterDamage>()->ApplyDamage(1000.0f);
    EXPECT_EQ(soldier.layer(), KitLayers::dead);
    // The head is an object with a layer of its own, so the change must reach the children too.
    EXPECT_EQ(soldier.child("Head")->layer(), KitLayers::dead);
    run_seconds(1.0f);
    ASSERT_TRUE(handle);
    // On his back his forward direction points up, so its y comes close to 1.
    EXPECT_GT(soldier.transform().forward().y, 0.99f) << "lying on his back";
    // 1.0 + 1.1 is 2.1 seconds, just past the delay of 2.
    run_seconds(1.1f);
    EXPECT_FALSE(handle);
}

TEST_F(KitEnemyTest, HitFlashesForAMoment) {
    SceneObject& soldier = make_soldier({0, 0, 10});
    CharacterDamage& d = *soldier.get<CharacterDamage>();
    backend.frame();
    EXPECT_FALSE(d.is_flashing());
    d.ApplyDamage(10.0f);
    // No frame has run since the hit, so the flash starts within ApplyDamage itself.
    EXPECT_TRUE(d.is_flashing());
    run_seconds(0.2f);
    EXPECT_FALSE(d.is_flashing());
}

TEST_F(KitEnemyTest, NoticesThePlayerWithinListeningRangeOrWhenHunting) {
    struct Case {
        float distance;
        bool hunt;
        bool noticed;
    };
    // One metre inside and one metre outside the listening range of 15, then far outside it but
    // hunting.
    const Case cases[] = {{14.0f, false, true}, {16.0f, false, false}, {60.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distance << (c.hunt ? " hunting" : ""));
        FPSPlayer& player = make_player({0, 0, 0});
        SoldierSettings s;
        s.listenRange = 15.0f;
        // Shorter than all three distances, so it cannot be the attack range that makes him
        // notice.
        s.attackRange = 10.0f;
        SceneObject& soldier = make_soldier({0, 0, c.distance}, s);
        AI& ai = *soldier.get<AI>();
        ai.huntPlayer = c.hunt;
        backend.frames(2);
        EXPECT_EQ(ai.noticed(), c.noticed);
        const float before = soldier.transform().position().z;
        run_seconds(1.0f);
        if (c.noticed) {
            EXPECT_LT(soldier.transform().position().z, before - 1.5f) << "walks at the player";
        } else {
            EXPECT_FLOAT_EQ(soldier.transform().position().z, before) << "stands";
        }
        // Both go before the next case, or its soldier would share the scene with an old player
        // and an old soldier. The frame completes the removal.
        engine.destroy(player.object());
        engine.destroy(soldier);
        backend.frame();
    }
}

TEST_F(KitEnemyTest, FrozenGameNoticesNothing) {
    make_player({0, 0, 0});
    SceneObject& soldier = make_soldier({0, 0, 5});
    // Frames still run but no game time passes. At 5 m he would otherwise be well within hearing.
    engine.set_time_scale(0.0f);
    backend.frames(30);
    EXPECT_FALSE(soldier.get<AI>()->noticed());
    EXPECT_FALSE(soldier.get<AI>()->isenemyfound);
}

TEST_F(KitEnemyTest, FoundAtFirstAttackEvenWhileNotAllowedButShootsOnlyWhileAllowed) {
    FPSPlayer& player = make_player({0, 0, 0});
    SoldierSettings s;
    s.reactionTime = 0.5f;
    s.fireInterval = 1.0f;
    // Without spread each shot goes straight, so the damage can be checked exactly.
    s.spreadDegrees = 0.0f;
    SceneObject& soldier = make_soldier({0, 0, 12}, s);
    AI& ai = *soldier.get<AI>();
    backend.frames(2);
    EXPECT_TRUE(ai.isenemyfound) << "12 m is within the hearing and attack ranges";
    // Three seconds in range without permission: the attack state alone must not fire, nor may it
    // use up the reaction time checked below.
    run_seconds(3.0f);
    EXPECT_EQ(ai.shots_fired(), 0);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.0f);

    ai.IsAllowToAttack = true;
    run_seconds(0.45f);
    EXPECT_EQ(ai.shots_fired(), 0) << "the reaction time comes first";
    run_seconds(0.1f);
    EXPECT_EQ(ai.shots_fired(), 1);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.0f - s.damage) << "a straight shot hits";
    run_seconds(2.2f);
    // 2.75 seconds after permission. The shots fall at about 0.5, 1.5 and 2.5, and the next would
    // come at 3.5.
    EXPECT_EQ(ai.shots_fired(), 3);

    ai.IsAllowToAttack = false; // the wave system stops the enemies
    run_seconds(3.0f);
    EXPECT_EQ(ai.shots_fired(), 3);
}

TEST_F(KitEnemyTest, TutorialRangesMakeTheSoldierWaitUntilThePlayerComesClose) {
    FPSPlayer& player = make_player({0, 0, 0});
    SceneObject& soldier = make_soldier({0, 0, 8});
    AI& ai = *soldier.get<AI>();
    // Set on the component before its first frame, over the values from the template. The soldier
    // at 8 m is then outside all three ranges.
    ai.shootRange = ai.attackRange = ai.listenRange = 5.0f;
    ai.IsAllowToAttack = true;
    run_seconds(2.0f);
    EXPECT_FALSE(ai.isenemyfound);
    EXPECT_EQ(ai.shots_fired(), 0);
    // Leaves 4.5 m between them, just inside the 5.
    player.object().transform().set_position({0, 0, 3.5f});
    backend.frames(2);
    EXPECT_TRUE(ai.isenemyfound);
    run_seconds(2.0f);
    EXPECT_GE(ai.shots_fired(), 1);
}

TEST_F(KitEnemyTest, ShootsOnlyWithinShootRangeAndWalksCloserOtherwise) {
    make_player({0, 0, 0});
    SoldierSettings s;
    s.attackRange = 20.0f;
    s.shootRange = 10.0f;
    s.listenRange = 30.0f;
    // 18 m is inside the attack range of 20 but outside the shoot range of 10, so he attacks by
    // walking first.
    SceneObject& soldier = make_soldier({0, 0, 18}, s);
    AI& ai = *soldier.get<AI>();
    ai.IsAllowToAttack = true;
    backend.frames(2);
    EXPECT_TRUE(ai.attacking());
    run_seconds(1.5f);
    EXPECT_EQ(ai.shots_fired(), 0) << "still beyond 10 m";
    run_seconds(3.0f);
    // He has 4.5 seconds in all for the 8 m down to his shoot range; the 0.01 allows for rounding.
    EXPECT_LE(soldier.transform().position().z, 10.01f);
    EXPECT_GE(ai.shots_fired(), 1);
}

TEST_F(KitEnemyTest, CoverBetweenThemStopsTheShots) {
    FPSPlayer& player = make_player({0, 0, 0});
    SceneObject& wall = engine.create_object("wall");
    wall.transform().set_position({0, 1.5f, 6});
    wall.add<BoxCollider>().size = {40.0f, 3.0f, 0.5f}; // too long to come round in the time
    SceneObject& soldier = make_soldier({0, 0, 10});
    AI& ai = *soldier.get<AI>();
    ai.IsAllowToAttack = true;
    run_seconds(4.0f);
    // The attack starts on distance alone; it is the shot that needs a clear line.
    EXPECT_TRUE(ai.isenemyfound);
    EXPECT_EQ(ai.shots_fired(), 0);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.0f);
}

TEST_F(KitEnemyTest, SoldierStepsAroundAWallInHisWayAndThenShoots) {
    FPSPlayer& player = make_player({0, 0, 0});
    SceneObject& wall = engine.create_object("wall");
    wall.transform().set_position({0, 1.5f, 6});
    // The ends are at x = -1.5 and 1.5, short enough to walk round.
    wall.add<BoxCollider>().size = {3.0f, 3.0f, 0.5f};
    SceneObject& soldier = make_soldier({0, 0, 10});
    AI& ai = *soldier.get<AI>();
    ai.IsAllowToAttack = true;
    run_seconds(1.0f);
    EXPECT_EQ(ai.shots_fired(), 0) << "behind the wall";
    float widest = 0.0f;
    EXPECT_TRUE(backend.frames_until(
        [&] {
            // Kept up inside the condition, because he may have come back towards the middle by
            // the time the player is hit.
            widest = std::max(widest, std::abs(soldier.transform().position().x));
            return player.hitPoints < 100.0f;
        },
        60 * 15));
    // Half the wall's width: a smaller value would mean that the shot had come through it.
    EXPECT_GT(widest, 1.5f) << "came round an end of the wall";
}

TEST_F(KitEnemyTest, WithinHisStopDistanceButOutOfSightHeComesRoundTheWall) {
    // The player just the other side of a wall, nearer than the soldier's stop distance: he must
    // not stand there for ever waiting to see him.
    FPSPlayer& player = make_player({0, 0, 0});
    SceneObject& wall = engine.create_object("wall");
    wall.transform().set_position({0, 1.5f, 1.5f});
    wall.add<BoxCollider>().size = {3.0f, 3.0f, 0.5f};
    // The wall's near face is at z = 1.75, so he starts 0.85 m behind it.
    SceneObject& soldier = make_soldier({0, 0, 2.6f});
    AI& ai = *soldier.get<AI>();
    ai.IsAllowToAttack = true;
    EXPECT_TRUE(backend.frames_until([&] { return player.hitPoints < 100.0f; }, 60 * 15))
        << "he stood at " << soldier.transform().position().x << ", "
        << soldier.transform().position().z;
}

TEST_F(KitEnemyTest, HowManyObjectsTheGameMadeBeforeDoesNotChangeWhereSoldiersStep) {
    // A menu's pictures made and dropped before a level must not change how its soldiers move:
    // the same soldiers round the same wall, two of them on one spot, come out the same.
    struct Path {
        // The walker's x after the run. Its sign tells which side of the wall he chose.
        float wall_side = 0.0f;
        // The first soldier's x less the second's, so the sign tells which way the two parted.
        float first_x = 0.0f;
    };
    // Plays the same scene from nothing after making and dropping the given number of objects, and
    // clears it away again, so that the runs differ in that number only.
    auto play = [&](int made_before) {
        std::vector<SceneObject*> others;
        for (int i = 0; i < made_before; ++i)
            others.push_back(&engine.create_object("menu picture " + std::to_string(i)));
        for (SceneObject* o : others)
            engine.destroy(*o);
        backend.frame();
        SceneObject& player = make_player({0, 0, 0}).object();
        SceneObject& wall = engine.create_object("wall");
        wall.transform().set_position({0, 1.5f, 6});
        wall.add<BoxCollider>().size = {3.0f, 3.0f, 0.5f};
        SceneObject& walker = make_soldier({0, 0, 10});
        // Hunting makes them walk at once, without regard to the listening range.
        walker.get<AI>()->huntPlayer = true;
        SceneObject& first = make_soldier({8, 0, 12});
        SceneObject& second = make_soldier({8, 0, 12});
        first.get<AI>()->huntPlayer = second.get<AI>()->huntPlayer = true;
        run_seconds(1.5f);
        // Read before the soldiers are destroyed below.
        Path p{walker.transform().position().x,
               first.transform().position().x - second.transform().position().x};
        for (SceneObject* o : {&player, &wall, &walker, &first, &second})
            engine.destroy(*o);
        backend.frame();
        return p;
    };
    const Path alone = play(0);
    // Near zero the sign would be chance, so the later comparisons mean something only if both
    // values are clearly off it.
    EXPECT_GT(std::abs(alone.wall_side), 0.3f) << "he did not step aside at the wall";
    EXPECT_GT(std::abs(alone.first_x), 0.3f) << "the two on one spot did not part";
    // Odd and even counts, so that a side picked from an object's running number would flip in
    // some of the runs.
    for (int made_before : {1, 2, 3, 7}) {
        const Path p = play(made_before);
        // Only the sides are compared, not the exact distances.
        EXPECT_EQ(p.wall_side > 0.0f, alone.wall_side > 0.0f) << made_before << " made before";
        EXPECT_EQ(p.first_x > 0.0f, alone.first_x > 0.0f) << made_before << " made before";
    }
}

TEST_F(KitEnemyTest, SoldiersKeepApartInsteadOfStandingInOneAnother) {
    make_player({0, 0, 0});
    std::vector<SceneObject*> soldiers;
    for (float x : {-0.1f, 0.0f, 0.1f})
        soldiers.push_back(&make_soldier({x, 0, 12}));
    // All three head for the same player from 0.1 m apart, which would keep them in one heap if
    // nothing pushed them away from each other.
    for (SceneObject* s : soldiers)
        s->get<AI>()->huntPlayer = true;
    run_seconds(6.0f);
    for (size_t i = 0; i < soldiers.size(); ++i)
        for (size_t j = i + 1; j < soldiers.size(); ++j)
            EXPECT_GT(glm::distance(soldiers[i]->transform().position(),
                                    soldiers[j]->transform().position()),
                      0.9f)
                << i << " and " << j;
}

TEST_F(KitEnemyTest, DeadPlayerIsLeftAlone) {
    FPSPlayer& player = make_player({0, 0, 0});
    SceneObject& soldier = make_soldier({0, 0, 8});
    AI& ai = *soldier.get<AI>();
    ai.IsAllowToAttack = true;
    // One frame with the player alive, so he dies with a soldier already in range and allowed to
    // attack.
    backend.frame();
    player.ApplyDamage(1000.0f);
    run_seconds(3.0f);
    EXPECT_EQ(ai.shots_fired(), 0);
}

TEST_F(KitEnemyTest, HitSoldierNoticesThePlayerFromAnywhere) {
    make_player({0, 0, 0});
    // Four times the listening range used above, so distance cannot be what makes him notice.
    SceneObject& soldier = make_soldier({0, 0, 60});
    AI& ai = *soldier.get<AI>();
    backend.frames(2);
    EXPECT_FALSE(ai.noticed());
    soldier.get<CharacterDamage>()->ApplyDamage(10.0f);
    // No frame runs in between: the hit itself must tell the AI.
    EXPECT_TRUE(ai.noticed());
}

TEST_F(KitEnemyTest, WithACoverRadiusHeRunsBehindTheNearestCoverAndFightsFromThere) {
    FPSPlayer& player = make_player({0, 0, 0});
    SceneObject& crate = engine.create_object("crate");
    crate.transform().set_position({4, 0.6f, 12});
    crate.add<BoxCollider>().size = {1.2f, 1.2f, 1.2f};
    // About 13 m from the soldier, so outside the cover radius of 8.
    SceneObject& far = engine.create_object("far crate");
    far.transform().set_position({-12, 0.6f, 12});
    far.add<BoxCollider>().size = {1.2f, 1.2f, 1.2f};
    // The wall's face is under 3 m from the soldier, nearer than the close crate, but its hidden
    // side can only be reached round an end of its 20 m.
    SceneObject& wall = engine.create_object("long wall");
    wall.transform().set_position({0, 1.5f, 17});
    wall.add<BoxCollider>().size = {20.0f, 3.0f, 0.5f};
    SoldierSettings s;
    s.coverRadius = 8.0f;
    s.spreadDegrees = 0.0f;
    SceneObject& soldier = make_soldier({1, 0, 14}, s);
    AI& ai = *soldier.get<AI>();
    ai.IsAllowToAttack = true;
    backend.frame();
    EXPECT_TRUE(ai.taking_cover()) << "the attack starts with a run for cover";
    ASSERT_TRUE(backend.frames_until([&] { return !ai.taking_cover(); }, 60 * 8));
    const glm::vec3 at = soldier.transform().position();
    // The spot lies on the line from the player at the origin through the crate, 1.4 m past its
    // centre: about (4.44, 13.33). He may be up to 0.8 m off it.
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z),
                            glm::vec2(4.0f, 12.0f) + glm::normalize(glm::vec2(4, 12)) * 1.4f),
              0.8f)
        << "on the far side of the near crate from the player, not at the far one or the wall";
    // Being further from the player than the crate's centre rules out the side that faces him.
    EXPECT_GT(glm::length(glm::vec2(at.x, at.z)), glm::length(glm::vec2(4.0f, 12.0f)));
    // Over the low crate he fights on from there.
    EXPECT_TRUE(backend.frames_until([&] { return player.hitPoints < 100.0f; }, 60 * 10));
    // The crate is only 1.2 m high, so he can hit the player over it without leaving his place.
    EXPECT_LT(glm::distance(soldier.transform().position(), at), 0.5f) << "shooting from behind it";

    // Without a cover radius he takes none.
    SoldierSettings plain;
    SceneObject& other = make_soldier({-1, 0, 14}, plain);
    backend.frame();
    EXPECT_FALSE(other.get<AI>()->taking_cover());
}

} // namespace
} // namespace th::testing
