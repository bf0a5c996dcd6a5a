// The player's weapons: the slot saved in "MyWeapon", switching over owned weapons, rate of
// fire, magazine and reload, shop upgrades and zoom.
#include "kit_fixture.h"

#include "platform/app/camera.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/damage_zone.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/kit/weapon_zoom.h"
#include "platform/physics/sphere_collider.h"

#include <optional>

namespace th::testing {
namespace {

// Offers two set-ups: a PlayerWeapons holder with several slots, for choosing between weapons, and
// a single gun without a holder, for rate of fire, magazine and reload. Both use a ready time of
// zero, so a weapon can fire as soon as it is made.
class KitWeaponsTest : public KitTest {
  protected:
    /// A weapons object with one weapon per entry of `owned`.
    PlayerWeapons& make_weapons(std::initializer_list<bool> owned) {
        SceneObject& holder = engine.create_object("Weapons");
        PlayerWeapons& pw = holder.add<PlayerWeapons>();
        int n = 0;
        for (bool have : owned) {
            SceneObject& w = engine.create_object("w" + std::to_string(n++), &holder);
            WeaponBehavior& wb = w.add<WeaponBehavior>();
            wb.haveWeapon = have;
            wb.readyTime = 0.0f;
            // The position in this list is the slot number that currentWeapon and "MyWeapon" refer
            // to, so slots follow the order of `owned`.
            pw.weaponOrder.emplace_back(&w);
        }
        return pw;
    }
    WeaponBehavior& make_weapon(float fire_rate, int magazine, float reload) {
        SceneObject& w = engine.create_object("gun");
        WeaponBehavior& wb = w.add<WeaponBehavior>();
        wb.haveWeapon = true;
        wb.readyTime = 0.0f;
        wb.fireRate = fire_rate;
        wb.bulletsPerClip = magazine;
        // The magazine starts full, as Reload() does nothing only when the count equals the
        // magazine size.
        wb.bulletsLeft = magazine;
        wb.reloadTime = reload;
        return wb;
    }
    /// Calls Fire() every frame for `seconds`; returns how many shots left.
    int fire_every_frame(WeaponBehavior& w, float seconds) {
        int shots = 0;
        // Adding a half rounds to the nearest frame; without it a quotient such as 17.99 would be
        // cut to 17.
        const auto frames = static_cast<int64_t>(seconds / backend.frame_time() + 0.5f);
        for (int64_t i = 0; i < frames; ++i) {
            // Fire() tells whether a shot left, which counts as 0 or 1. It is called before the
            // frame, so the first attempt comes at time zero.
            shots += w.Fire();
            backend.frame();
        }
        return shots;
    }
};

TEST_F(KitWeaponsTest, SlotIsRestoredFromMyWeaponAndZeroIsWrittenWhenAbsent) {
    struct Case {
        std::optional<int> saved;
        std::initializer_list<bool> owned;
        int slot;
        // What the store holds afterwards. A saved value stays as it was even when another slot is
        // taken, as with 2 giving slot 3; only a missing key is written, as 0.
        int saved_after;
    };
    const Case cases[] = {
        {std::nullopt, {true, true, false}, 0, 0},
        {1, {true, true, false}, 1, 1},
        // A saved weapon that is not owned here gives way to the next owned one after it.
        {2, {true, false, false, true}, 3, 2},
        {3, {true, true, false, false}, 0, 3},
        {9, {false, true}, 1, 9},
        {-4, {true, true}, 0, -4},
    };
    // In the fourth case slots 2 and 3 are not owned, so the search wraps round to 0. Numbers
    // outside the list, such as 9 and -4, must also end on an owned slot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
        store->remove("MyWeapon");
        if (c.saved) store->set_int("MyWeapon", *c.saved);
        PlayerWeapons& pw = make_weapons(c.owned);
        // The slot is restored in the first frame, so the saved value has to be in place before
        // this.
        backend.frame();
        EXPECT_EQ(pw.currentWeapon, c.slot);
        ASSERT_TRUE(store->has("MyWeapon"));
        EXPECT_EQ(store->get_int("MyWeapon"), c.saved_after);
        // Destruction waits for the frame, so one is run to clear these weapons away before the
        // next case builds its own.
        engine.destroy(pw.object());
        backend.frame();
    }
}

TEST_F(KitWeaponsTest, SwitchingStepsOverOwnedWeaponsOnlyWithWrapAroundAndSaves) {
    // Slots 0, 2 and 4 are owned, so going forward gives 2, 4, 0 and going back from 0 wraps to 4.
    PlayerWeapons& pw = make_weapons({true, false, true, false, true});
    backend.frame();
    ASSERT_EQ(pw.currentWeapon, 0);
    std::vector<int> changes;
    pw.onWeaponChanged.add([&](int slot) { changes.push_back(slot); });

    const struct {
        const char* op;
        int slot;
    } steps[] = {{"SelectNextWeapon", 2},     {"SelectNextWeapon", 4},
                 {"SelectNextWeapon", 0},     {"SelectPreviousWeapon", 4},
                 {"SelectPreviousWeapon", 2}, {"SelectPreviousWeapon", 0},
                 {"SelectPreviousWeapon", 4}};
    for (const auto& s : steps) {
        engine.send_message(pw.object(), s.op);
        EXPECT_EQ(pw.currentWeapon, s.slot) << s.op;
        // The default of -1 makes a missing key fail, even where slot 0 is expected.
        EXPECT_EQ(store->get_int("MyWeapon", -1), s.slot);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pw.weaponOrder[static_cast<size_t>(i)]->active_self(), i == s.slot)
                << "only the weapon in hand shows";
    }
    // The listener was added after the first frame, so the restored slot is not in this list:
    // seven steps, seven reports.
    EXPECT_EQ(changes, (std::vector<int>{2, 4, 0, 4, 2, 0, 4}));

    // A weapon that is not owned cannot be picked directly either.
    engine.send_message(pw.object(), "SelectWeapon", 1);
    EXPECT_EQ(pw.currentWeapon, 4);
}

TEST_F(KitWeaponsTest, WithOneOwnedWeaponSwitchingChangesNothing) {
    PlayerWeapons& pw = make_weapons({false, true, false});
    store->set_int("MyWeapon", 1);
    backend.frame();
    // With the key removed, any write by the two calls below would show as its return.
    store->remove("MyWeapon");
    pw.SelectNextWeapon();
    pw.SelectPreviousWeapon();
    EXPECT_EQ(pw.currentWeapon, 1);
    EXPECT_FALSE(store->has("MyWeapon")) << "nothing changed, nothing written";
}

TEST_F(KitWeaponsTest, RateOfFireLimitsShotsWhenFiredEveryFrame) {
    // The magazine of 100 keeps a reload from getting in the way. A fifth shot would be due at 1.0
    // s, just after the last frame of the run.
    WeaponBehavior& w = make_weapon(0.25f, 100, 1.0f);
    // 1.0 s at 60 frames: shots at 0, 0.25, 0.5, 0.75 s.
    EXPECT_EQ(fire_every_frame(w, 1.0f), 4);
    EXPECT_EQ(w.bulletsLeft, 96);
}

TEST_F(KitWeaponsTest, EmptyMagazineReloadsForTheReloadTimeAndThenFiresAgain) {
    // Shots leave at 0, 0.1 and 0.2 s, and the third starts a reload that ends at about 1.2 s. The
    // three runs end at 0.3, 1.1 and 1.5 s, so the second sees only the reload and the third fits
    // in shots at about 1.2, 1.3 and 1.4 s.
    WeaponBehavior& w = make_weapon(0.1f, 3, 1.0f);
    std::vector<bool> reloads;
    w.onReload.add([&](bool begun) { reloads.push_back(begun); });
    EXPECT_EQ(fire_every_frame(w, 0.3f), 3);
    EXPECT_EQ(w.bulletsLeft, 0);
    EXPECT_TRUE(w.reloading()) << "the last bullet starts the reload";
    EXPECT_EQ(fire_every_frame(w, 0.8f), 0) << "no shot while reloading";
    EXPECT_EQ(fire_every_frame(w, 0.4f), 3) << "full again after the reload";
    // True marks a reload begun and false one finished. The last true comes from the second
    // magazine running out.
    EXPECT_EQ(reloads, (std::vector<bool>{true, false, true}));
    w.onReload.clear(); // the reload still running ends when the engine goes, after `reloads`
}

TEST_F(KitWeaponsTest, ManualReloadFillsAPartlyEmptyMagazineAndFullOneIsLeftAlone) {
    WeaponBehavior& w = make_weapon(0.1f, 10, 0.5f);
    w.Reload();
    EXPECT_FALSE(w.reloading());
    w.Fire();
    w.Reload();
    EXPECT_TRUE(w.reloading());
    // Nine bullets are still in the magazine, yet the reload blocks the shot.
    EXPECT_FALSE(w.Fire());
    // 0.05 s more than the reload time, about three frames, so rounding to whole frames cannot
    // leave it unfinished.
    run_seconds(0.55f);
    EXPECT_FALSE(w.reloading());
    EXPECT_EQ(w.bulletsLeft, 10);
}

TEST_F(KitWeaponsTest, FrozenGameHoldsTheReloadAndFiresNothing) {
    WeaponBehavior& w = make_weapon(0.1f, 1, 0.5f);
    // The magazine holds one bullet, so this shot starts the reload by itself.
    ASSERT_TRUE(w.Fire());
    engine.set_time_scale(0.0f);
    // run_seconds counts frames and ignores the time scale. 120 frames pass, four times the
    // reload's length, but no game time does.
    run_seconds(2.0f);
    EXPECT_TRUE(w.reloading());
    engine.set_time_scale(1.0f);
    run_seconds(0.55f);
    EXPECT_EQ(w.bulletsLeft, 1);
}

TEST_F(KitWeaponsTest, NothingIsShotWhileTheGameIsFrozen) {
    WeaponBehavior& w = make_weapon(0.1f, 10, 1.0f);
    engine.set_time_scale(0.0f);
    // The magazine is full and the weapon ready, so the time scale alone stops the shot. The same
    // call succeeds once time runs again.
    EXPECT_FALSE(w.Fire());
    engine.set_time_scale(1.0f);
    EXPECT_TRUE(w.Fire());
}

TEST_F(KitWeaponsTest, WeaponThatIsNotOwnedDisabledOrPutAwayDoesNotFire) {
    WeaponBehavior& w = make_weapon(0.1f, 10, 1.0f);
    w.haveWeapon = false;
    EXPECT_FALSE(w.Fire());
    w.haveWeapon = true;
    w.set_enabled(false); // the HUD does this before leaving a level
    EXPECT_FALSE(w.Fire());
    w.set_enabled(true);
    w.object().set_active(false);
    EXPECT_FALSE(w.Fire());
    w.object().set_active(true);
    EXPECT_TRUE(w.Fire());
    // The refused attempts are not counted as shots.
    EXPECT_EQ(w.shots_fired(), 1);
}

TEST_F(KitWeaponsTest, PuttingAWeaponAwayLosesItsReloadAndDrawingItTakesTheReadyTime) {
    WeaponBehavior& w = make_weapon(0.1f, 2, 1.0f);
    w.readyTime = 0.3f;
    // Waits out the 0.3 s of drawing that a new weapon needs as well.
    run_seconds(0.35f);
    ASSERT_TRUE(w.Fire());
    w.Reload();
    w.object().set_active(false);
    // Hiding the object ends the reload at once, without a frame.
    EXPECT_FALSE(w.reloading());
    w.object().set_active(true);
    EXPECT_FALSE(w.Fire()) << "still being drawn";
    run_seconds(0.35f);
    EXPECT_TRUE(w.Fire());
    // Two bullets less the two shots gives zero. Had the dropped reload filled the magazine, one
    // would be left.
    EXPECT_EQ(w.bulletsLeft, 0);
}

TEST_F(KitWeaponsTest, MuzzleFlashShowsAtAShotAndHidesSoonAfter) {
    WeaponBehavior& w = make_weapon(0.5f, 10, 1.0f);
    SceneObject& flash = engine.create_object("flash", &w.object());
    // Starts hidden, so that its showing can only come from the shot.
    flash.set_active(false);
    w.muzzleFlash = &flash;
    ASSERT_TRUE(w.Fire());
    EXPECT_TRUE(flash.active_self());
    // Well short of the 0.5 s between shots, so the flash goes by its own timing and not by the
    // next shot.
    run_seconds(0.1f);
    EXPECT_FALSE(flash.active_self());
}

TEST_F(KitWeaponsTest, TriggerFiresTheWeaponInHand) {
    PlayerWeapons& pw = make_weapons({true, true});
    SceneObject& player = engine.create_object("Player");
    WeaponBehaviorComponent& trigger = player.add<WeaponBehaviorComponent>();
    // The trigger has no weapon of its own: it fires whichever one this holder has in hand, so the
    // change to slot 1 below redirects it.
    trigger.playerWeapons = &pw;
    backend.frame();
    pw.SelectNextWeapon();
    backend.frame();
    ASSERT_TRUE(trigger.Fire());
    EXPECT_EQ(pw.weapon(1)->shots_fired(), 1);
    EXPECT_EQ(pw.weapon(0)->shots_fired(), 0);
    // Held down, it fires every frame the weapon is ready.
    engine.send_message(player, "PressTrigger");
    run_seconds(1.0f);
    engine.send_message(player, "ReleaseTrigger");
    // Includes the single shot fired above. The count must then stand still for half a second
    // after the release.
    const int held = pw.weapon(1)->shots_fired();
    EXPECT_GE(held, 6);
    run_seconds(0.5f);
    EXPECT_EQ(pw.weapon(1)->shots_fired(), held);
}

TEST_F(KitWeaponsTest, UpgradesRaiseDamageMagazineAndZoomFromTheBaseFigures) {
    struct Case {
        int damage, clip, zoom;
        float want_damage;
        int want_clip;
        float want_fov;
    };
    // Each damage level adds 6 to 30 and each magazine level 3 to 12, so level 5 gives 60 and 27.
    // The view narrows as 40 / (1 + 0.25 * level): 32 at level 1, 20 at level 4. Negative levels
    // count as zero.
    const Case cases[] =
        {
            {0, 0, 0, 30.0f, 12, 40.0f}, {1, 1, 1, 36.0f, 15, 32.0f},
            {5, 5, 4, 60.0f, 27, 20.0f}, {-2, -1, -3, 30.0f, 12, 40.0f},
            {0, 0, 0, 30.0f, 12, 40.0f}, // not compounded: back to the base
        };
    WeaponBehavior& w = make_weapon(0.2f, 12, 1.0f);
    w.damage = 30.0f;
    w.zoomFieldOfView = 40.0f;
    // Leaves 11 of 12 bullets, so the first case, with no upgrades, also shows that applying them
    // fills the magazine.
    w.Fire();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.damage << "/" << c.clip << "/" << c.zoom);
        w.apply_upgrades(c.damage, c.clip, c.zoom);
        EXPECT_FLOAT_EQ(w.damage, c.want_damage);
        EXPECT_EQ(w.bulletsPerClip, c.want_clip);
        EXPECT_EQ(w.bulletsLeft, c.want_clip);
        EXPECT_FLOAT_EQ(w.zoomFieldOfView, c.want_fov);
    }
}

TEST_F(KitWeaponsTest, ZoomSliderValueSetsTheFieldOfViewOfTheWeaponInHand) {
    PlayerWeapons& pw = make_weapons({true, true});
    pw.weapon(0)->zoomFieldOfView = 40.0f;
    pw.weapon(1)->zoomFieldOfView = 20.0f;
    SceneObject& cam = engine.create_object("Main Camera");
    Camera& camera = cam.add<Camera>();
    SceneObject& gun = engine.create_object("Gun");
    gun.set_tag("gun");
    WeaponZoom& zoom = gun.add<WeaponZoom>();
    zoom.playerWeapons = &pw;
    zoom.camera = &camera;
    backend.frame();

    // The slider runs from 0 to 100 and moves the view from 60 degrees to the weapon's own figure:
    // for 25 that is 60 - 0.25 * (60 - 40) = 55. Values beyond either end are held there.
    const struct {
        float value;
        float fov;
    } cases[] = {{0.0f, 60.0f},   {50.0f, 50.0f},  {100.0f, 40.0f},
                 {250.0f, 40.0f}, {-10.0f, 60.0f}, {25.0f, 55.0f}};
    for (const auto& c : cases) {
        engine.send_message(*engine.find_with_tag("gun"), "fov_radial_slider_value", c.value);
        EXPECT_FLOAT_EQ(camera.field_of_view, c.fov) << c.value;
    }
    // The last case left the slider at 25, so that one has to stay last. Changing the weapon
    // applies the same value to the new figure at once, without another message: 60 - 0.25 * (60 -
    // 20) = 50.
    pw.SelectNextWeapon();
    EXPECT_FLOAT_EQ(camera.field_of_view, 50.0f) << "a quarter of the way to the rifle's 20";
}

TEST_F(KitWeaponsTest, AnEmptyMagazineClicksOncePerIntervalWhileTheTriggerIsHeld) {
    RecordingAudioDevice device;
    AudioDevice::install(&device);
    // Shots leave at 0 and 0.1 s and the reload lasts until about 0.95 s. The runs below end at
    // 0.25 and 0.85 s, so both stay inside it, and the ten extra frames pass its end.
    WeaponBehavior& w = make_weapon(0.1f, 2, 0.85f);
    w.object().add<AudioSource>();
    w.fireSound = AudioClip::silence("shot", 0.1f);
    w.reloadSound = AudioClip::silence("reload", 0.3f);
    w.emptySound = AudioClip::silence("empty", 0.03f);
    w.emptyClickInterval = 0.3f;
    backend.frame();
    // Two shots empty it and start the reload; the trigger held on through it clicks every 0.3 s.
    fire_every_frame(w, 0.25f);
    EXPECT_EQ(device.count("shot"), 2);
    EXPECT_EQ(device.count("reload"), 1);
    const int clicks_before = device.count("empty");
    fire_every_frame(w, 0.6f);
    EXPECT_GE(clicks_before, 1);
    // 0.6 s holds two intervals of 0.3 s, so exactly two clicks are added wherever the first one
    // fell.
    EXPECT_EQ(device.count("empty"), clicks_before + 2);
    // Full again once the reload is over: a shot, no click.
    backend.frames(10);
    EXPECT_TRUE(w.Fire());
    EXPECT_EQ(device.count("shot"), 3);
    EXPECT_EQ(device.count("empty"), clicks_before + 2);
    engine.set_time_scale(0.0f);
    // Empties the magazine by hand, so that the frozen clock is the only thing keeping the click
    // away.
    w.bulletsLeft = 0;
    w.Fire();
    EXPECT_EQ(device.count("empty"), clicks_before + 2) << "a frozen game does not click";
    AudioDevice::install(nullptr);
}

// The head has a collider and a DamageZone but no hit points of its own; damage to it goes to the
// CharacterDamage on its parent.
TEST_F(KitWeaponsTest, AShotThatHitsABodyTellsItsPartsMultiplierAndWhetherItKilled) {
    SceneObject& target = engine.create_object("target");
    target.set_layer(KitLayers::enemy);
    target.transform().set_position({0.0f, 0.0f, 10.0f});
    target.add<SphereCollider>().radius = 0.5f;
    CharacterDamage& body = target.add<CharacterDamage>();
    body.hitPoints = 50.0f;
    SceneObject& head = engine.create_object("Head", &target);
    head.set_layer(KitLayers::enemy);
    head.transform().set_local_position({0.0f, 2.0f, 0.0f});
    head.add<SphereCollider>().radius = 0.3f;
    head.add<DamageZone>().multiplier = 3.0f;
    // A fire rate of zero means no wait between shots, so each Fire() below is refused by nothing
    // but its magazine or a reload.
    WeaponBehavior& w = make_weapon(0.0f, 10, 1.0f);
    w.damage = 20.0f;
    w.spreadDegrees = 0.0f;
    std::vector<std::pair<float, bool>> hits;
    w.onHit.add([&](float multiplier, bool killed) { hits.emplace_back(multiplier, killed); });
    backend.frame();
    ASSERT_TRUE(w.Fire()); // the body: 50 -> 30
    // The shot starts at the gun and goes straight along +Z, so moving the gun chooses the target.
    // At height 2 it meets the head, whose centre is at (0, 2, 10), and passes above the body's
    // sphere of radius 0.5.
    w.object().transform().set_position({0.0f, 2.0f, 0.0f});
    backend.frame();
    ASSERT_TRUE(w.Fire()); // the head: 60 takes the last 30
    w.object().transform().set_position({5.0f, 0.0f, 0.0f});
    backend.frame();
    ASSERT_TRUE(w.Fire()); // nothing in the way
    // A shot that meets nothing makes no report, so three shots give two entries. The head's 20 *
    // 3 = 60 is more than the 30 left, hence the kill.
    EXPECT_EQ(hits, (std::vector<std::pair<float, bool>>{{1.0f, false}, {3.0f, true}}));
    EXPECT_TRUE(body.dead());
}

} // namespace
} // namespace th::testing
