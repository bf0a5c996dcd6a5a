// The study's players as people: they see only what is in their field of view with nothing solid
// between, hear shots from behind and turn to them, react as fast as people do, and aim in
// movements that land off the mark and are corrected, quicker with skill, and pull the view back
// after each kick of the weapon.
#include "app/human_pilot.h"
#include "audio/game_clips.h"
#include "level/game_manager.h"
#include "level/in_game_gui.h"
#include "menus/saved_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace th {
namespace {

class HumanPilotTest : public ::testing::Test {
  protected:
    HumanPilotTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        Random::seed(2024);
        Time::set_scale(1.0f);
        register_gameplay_scene(engine);
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
        GameManager::level_no = 3;
        engine.start_scene("1");
        backend.frame();
        engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
        backend.frame();
        player = engine.find_object_of_type<FPSPlayer>();
        for (SceneObject* s : engine.find_all_with_tag("Flesh"))
            soldiers.push_back(s);
    }
    ~HumanPilotTest() override { Prefs::install(nullptr); }

    /// A point on the ground `ahead` metres in front of the player and `right` metres to his right.
    glm::vec3 beside(float ahead, float right) const {
        glm::vec3 f = player->transform().forward();
        f.y = 0;
        f = glm::normalize(f);
        const glm::vec3 r{f.z, 0, -f.x};
        glm::vec3 p = player->transform().position() + f * ahead + r * right;
        p.y = soldiers[0]->transform().position().y;
        return p;
    }
    /// Plays `frames` frames with the soldiers held where they are put.
    void play(HumanPilot& pilot, int frames, const std::vector<glm::vec3>& at) {
        for (int i = 0; i < frames; ++i) {
            for (size_t s = 0; s < at.size(); ++s)
                soldiers[s]->transform().set_position(at[s]);
            pilot.steer();
            backend.frame();
        }
    }
    const HumanPilot::Known* known(const HumanPilot& pilot, SceneObject* soldier) const {
        for (const HumanPilot::Known& k : pilot.known())
            if (k.soldier.get() == soldier) return &k;
        return nullptr;
    }
    /// True when something solid stands between the player's eye and both the chest and the head
    /// of a soldier standing at `feet`.
    bool hidden(const glm::vec3& feet) const {
        const glm::vec3 eye = engine.find_with_tag("MainCamera")->transform().position();
        for (const float h : {1.2f, 1.65f}) {
            const glm::vec3 to = feet + glm::vec3(0, h, 0) - eye;
            if (!Physics::raycast(eye, glm::normalize(to), glm::length(to), KitLayers::solid))
                return false;
        }
        return true;
    }
    float yaw() const {
        const glm::vec3 f = player->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    std::unique_ptr<PrefStore> store;
    Engine engine;
    HeadlessBackend backend;
    FPSPlayer* player = nullptr;
    std::vector<SceneObject*> soldiers;
};

TEST_F(HumanPilotTest, SeesOnlyWhatIsInViewWithNothingSolidBetween) {
    ASSERT_EQ(soldiers.size(), 2u) << "level 3's first wave";
    // A soldier just behind something solid within the field of view: a wall or cover that hides
    // him whole, chest and head.
    std::optional<glm::vec3> walled;
    for (float side = -15.0f; side <= 15.0f && !walled; side += 5.0f)
        for (float ahead = 5.0f; ahead <= 90.0f && !walled; ahead += 1.0f)
            if (hidden(beside(ahead, side * ahead / 15.0f)))
                walled = beside(ahead + 2.0f, side * (ahead + 2.0f) / 15.0f);
    ASSERT_TRUE(walled && hidden(*walled)) << "something solid stands ahead within 90 m";
    const struct {
        glm::vec3 other;
        bool seen;
        const char* where;
    } cases[] = {
        {*walled, false, "behind the wall ahead"},
        {beside(-20.0f, 0.0f), false, "behind the player's back"},
        {beside(6.0f, -1.0f), true, "in the open, just ahead"},
    };
    for (const auto& c : cases) {
        HumanPilot pilot(engine, BotProfile::of_skill(0.5f));
        ASSERT_TRUE(pilot.ready());
        // One soldier well off to the side where he cannot be seen, the other where the case puts
        // him.
        const glm::vec3 away = beside(0.0f, 0.0f) + glm::vec3(0, -50, 0);
        EXPECT_EQ(pilot.in_view(c.other + glm::vec3(0, 1.2f, 0)),
                  std::string(c.where) != "behind the player's back")
            << c.where;
        play(pilot, 6, {c.other, away});
        const HumanPilot::Known* k = known(pilot, soldiers[0]);
        EXPECT_EQ(k != nullptr && k->seen, c.seen) << c.where;
    }
}

TEST_F(HumanPilotTest, TurnsToAShotHeardFromBehindWithoutSeeingWhoFired) {
    HumanPilot pilot(engine, BotProfile::of_skill(0.8f));
    const float start = yaw();
    const glm::vec3 behind = beside(-12.0f, 0.0f), away = beside(0.0f, 0.0f) + glm::vec3(0, -50, 0);
    ASSERT_FALSE(hidden(behind)) << "nothing stands between the player and 12 m behind him";
    play(pilot, 3, {behind, away});
    EXPECT_TRUE(pilot.known().empty()) << "nothing seen or heard yet";
    // He fires: his shot is heard where he stands.
    AudioSource* gun = nullptr;
    std::vector<AudioSource*> sources;
    soldiers[0]->get_all_in_children<AudioSource>(sources);
    for (AudioSource* s : sources)
        gun = s->spatial ? s : gun;
    ASSERT_NE(gun, nullptr) << "a soldier's shots come from a spatial source";
    gun->play_one_shot(GameClips::load("enemy_shot"));
    play(pilot, 4, {behind, away});
    ASSERT_EQ(pilot.known().size(), 1u);
    EXPECT_FALSE(pilot.known()[0].seen);
    EXPECT_LT(glm::distance(pilot.known()[0].where, behind), 2.0f) << "where his gun is";
    // A person turns round to look: within three seconds he faces the shot and sees the soldier.
    play(pilot, 180, {behind, away});
    EXPECT_GT(std::abs(std::remainder(yaw() - start, 360.0f)), 150.0f);
    const HumanPilot::Known* k = known(pilot, soldiers[0]);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->seen);
}

TEST_F(HumanPilotTest, HearsShotsAfarAndFootstepsCloseByButNotTheBulletsStriking) {
    const struct {
        const char* clip;
        float behind;
        bool heard;
    } cases[] = {
        {"enemy_shot", 40.0f, true},    {"step_dirt_1", 10.0f, true}, {"step_dirt_1", 20.0f, false},
        {"impact_dirt_1", 5.0f, false}, {"enemy_shot", 70.0f, false},
    };
    std::vector<AudioSource*> sources;
    soldiers[0]->get_all_in_children<AudioSource>(sources);
    AudioSource* source = nullptr;
    for (AudioSource* s : sources)
        source = s->spatial ? s : source;
    ASSERT_NE(source, nullptr);
    const glm::vec3 away = beside(0.0f, 0.0f) + glm::vec3(0, -50, 0);
    for (const auto& c : cases) {
        HumanPilot pilot(engine, BotProfile::of_skill(0.5f));
        const glm::vec3 at = beside(-c.behind, 0.0f);
        play(pilot, 2, {at, away});
        source->play_one_shot(GameClips::load(c.clip));
        play(pilot, 4, {at, away});
        EXPECT_EQ(pilot.known().size(), c.heard ? 1u : 0u) << c.clip << " at " << c.behind << " m";
    }
}

TEST(HumanReaction, ReactionTimesAreThePublishedHumanOnes) {
    const struct {
        float skill;
        int choices;
        double low, high;
    } cases[] = {
        // Simple visual reaction: about 200-300 ms at the median, a slow tail above it.
        {1.0f, 1, 0.20, 0.27},
        {0.0f, 1, 0.30, 0.42},
        // A choice among four (log2 5 = 2.3 bits) takes longer (Hick-Hyman).
        {1.0f, 4, 0.33, 0.43},
        {0.0f, 4, 0.50, 0.66},
    };
    for (const auto& c : cases) {
        std::mt19937 g(7);
        const BotProfile p = BotProfile::of_skill(c.skill);
        double sum = 0, least = 10;
        for (int i = 0; i < 4000; ++i) {
            const double t = HumanPilot::reaction(p, c.choices, g);
            sum += t;
            least = std::min(least, t);
        }
        EXPECT_GT(sum / 4000, c.low) << c.skill << " " << c.choices;
        EXPECT_LT(sum / 4000, c.high) << c.skill << " " << c.choices;
        EXPECT_GE(least, 0.12) << "nobody reacts faster than about 120 ms";
    }
}

TEST_F(HumanPilotTest, AimsInMovementsThatMissAndAreCorrectedQuickerWithSkill) {
    // A soldier standing 40 degrees to the right at 15 m: the time until the crosshair holds on
    // his chest, and whether the first movement went past him or stopped short.
    const glm::vec3 there =
        beside(15.0f * std::cos(glm::radians(40.0f)), 15.0f * std::sin(glm::radians(40.0f)));
    const glm::vec3 away = beside(0.0f, 0.0f) + glm::vec3(0, -50, 0);
    double mean_time[2] = {0, 0};
    int overshoots = 0, undershoots = 0;
    ASSERT_FALSE(hidden(there));
    // He stands up to every trial's shots.
    soldiers[0]->get<CharacterDamage>()->hitPoints = 1e9f;
    const float start = yaw();
    const glm::vec3 stand = player->transform().position();
    for (int skill = 0; skill < 2; ++skill)
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            player->transform().set_position(stand);
            player->transform().set_rotation(
                glm::angleAxis(glm::radians(start), glm::vec3(0, 1, 0)));
            BotProfile p = BotProfile::of_skill(skill == 0 ? 0.0f : 1.0f);
            p.seed = seed;
            HumanPilot pilot(engine, p);
            const double began = engine.time();
            // The first movement is over when the view, having swung at more than a degree a
            // frame, slows below half a degree a frame.
            float first_stop = 0, last = 0;
            bool swinging = false, stopped = false;
            double on = -1;
            for (int frame = 0; frame < 240 && on < 0; ++frame) {
                play(pilot, 1, {there, away});
                const float turned = std::remainder(yaw() - start, 360.0f);
                swinging = swinging || std::abs(turned - last) > 1.0f;
                if (swinging && !stopped && std::abs(turned - last) < 0.5f) {
                    stopped = true;
                    first_stop = turned;
                }
                last = turned;
                const glm::vec3 d = there - player->transform().position();
                const float off =
                    std::remainder(glm::degrees(std::atan2(d.x, d.z)) - yaw(), 360.0f);
                if (stopped && std::abs(off) < 1.2f) on = engine.time() - began;
            }
            ASSERT_GE(on, 0.0) << "skill " << skill << " seed " << seed
                               << " never settled on the soldier";
            mean_time[skill] += on / 8;
            const glm::vec3 d = there - player->transform().position();
            const float wanted = std::remainder(glm::degrees(std::atan2(d.x, d.z)) - start, 360.0f);
            (first_stop > wanted ? overshoots : undershoots) += 1;
        }
    EXPECT_LT(mean_time[1], mean_time[0]) << "the expert settles sooner";
    EXPECT_GT(mean_time[1], 0.3)
        << "nobody turns 40 degrees onto a target in less than a reaction and a movement";
    EXPECT_GT(overshoots, 0);
    EXPECT_GT(undershoots, 0);
}

TEST_F(HumanPilotTest, PullsTheViewBackOntoTheChestAfterEachKickOfTheWeapon) {
    // A soldier who stands up to every shot, 15 m straight ahead; the player fires for four
    // seconds, and every shot kicks the view up.
    const glm::vec3 there = beside(15.0f, 0.0f);
    const glm::vec3 away = beside(0.0f, 0.0f) + glm::vec3(0, -50, 0);
    ASSERT_FALSE(hidden(there));
    soldiers[0]->get<CharacterDamage>()->hitPoints = 1e9f;
    const WeaponBehavior* weapon = engine.find_object_of_type<WeaponBehaviorComponent>()->current();
    ASSERT_TRUE(weapon);
    ASSERT_GT(weapon->recoilDegrees, 0.0f);
    const FPSRigidBodyWalker* walker = engine.find_object_of_type<FPSRigidBodyWalker>();
    const SceneObject* eye = engine.find_with_tag("MainCamera");
    HumanPilot pilot(engine, BotProfile::of_skill(0.5f));
    const int shots_before = weapon->shots_fired();
    float highest = 0.0f, last_second = 0.0f; // the mean over the last second
    for (int frame = 0; frame < 240; ++frame) {
        play(pilot, 1, {there, away});
        const glm::vec3 d = there + glm::vec3(0, 1.2f, 0) - eye->transform().position();
        const float wanted = glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
        const float above = walker->pitch() - wanted;
        highest = std::max(highest, above);
        if (frame >= 180) last_second += std::abs(above) / 60.0f;
    }
    const int shots = weapon->shots_fired() - shots_before;
    // Left alone, the kicks would have lifted the view by all of them together.
    ASSERT_GE(shots, 6);
    EXPECT_GE(highest, 0.8f * weapon->recoilDegrees) << "the kicks showed";
    EXPECT_LT(last_second, 0.3f * static_cast<float>(shots) * weapon->recoilDegrees)
        << "the view was pulled back after the kicks";
    EXPECT_LT(last_second, 2.5f) << "on average over the last second";
}

} // namespace
} // namespace th
