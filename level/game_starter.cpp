/*
 * Prepares a level behind the start panel and sets it going when the start button is pressed.
 * Showing the object places the player and the first wave and freezes time; start_the_game
 * unfreezes it, switches the player on, releases the wave and chooses a tutorial. The saved keys
 * TutFirstLevel and TutSecondLevel decide which tutorial runs, and SpawnPlayer and start_the_game
 * must see the same answer within one level. In the first tutorial on_frame then waits for the
 * moment to show the fire controls.
 */
#include "level/game_starter.h"

#include "ads/ad_manager.h"
#include "ads/ad_types.h"
#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/in_game_gui.h"
#include "menus/saved_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kit/ai.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/prefs/prefs.h"

#include <initializer_list>

namespace th {

TH_OPERATIONS(game_starter, {"start_the_game", &game_starter::start_the_game},
              {"WeaponSitched", &game_starter::WeaponSitched},
              {"show_ad_without_date_checker", &game_starter::show_ad_without_date_checker},
              {"show_ad_with_date_checker", &game_starter::show_ad_with_date_checker})

int game_starter::StartVocalNum = 0;

namespace {
// Takes the addresses of the handles so that the list does not copy them, and skips empty ones, so
// a scene may leave out a control.
void set_all(std::initializer_list<const ObjectHandle*> objects, bool active) {
    for (const ObjectHandle* o : objects)
        if (*o) (*o)->set_active(active);
}
void place_at(SceneObject& who, const SceneObject& marker) {
    // The player faces the way its marker faces.
    who.transform().set_position(marker.transform().position());
    who.transform().set_rotation(marker.transform().rotation());
}
} // namespace

void game_starter::on_created() {
    ads_obj = object().engine().find_with_tag("ads_obj");
    if (InGameGUI* gui = ingameguiScript.get())
        if (gui->GamePlayCanvas) gui->GamePlayCanvas->set_active(false);
    if (start_panel && !start_panel->active_self()) start_panel->set_active(true);
}

void game_starter::on_shown() {
    SpawnPlayer();
    // Time stands still until start_the_game sets the scale back to 1, so the wave just placed
    // waits with the player.
    Time::set_scale(0.0f);
    MakeGunsEquipped();
}

void game_starter::on_first_frame() {
    // Level 1 opens without an interstitial.
    if (GameManager::level_no >= 2) show_ad_without_date_checker(LevelStartInterstitial);
    if (FpsPlayer) FpsPlayer->set_active(false);
}

void game_starter::SpawnPlayer() {
    EnemyWaveSystem* waves = WaveSystem.get();
    if (keys::TutFirstLevel.exists()) {
        if (SpawningPoints.empty()) return;
        const ObjectHandle& marker =
            SpawningPoints[Random::range(0, static_cast<int>(SpawningPoints.size()))];
        if (Player && marker) {
            place_at(*Player, *marker);
            Player->set_active(true);
        }
        // The wave is measured from the marker the player was given. If that handle is empty, the
        // wave system gets a null origin and places nothing.
        if (waves) waves->CheckDistanceAndSpawnEnemyNew(marker.get());
    } else {
        if (Player && FirstLevelPos) {
            place_at(*Player, *FirstLevelPos);
            Player->set_active(true);
        }
        if (waves) waves->SpawnEnemyForFirstLevel();
    }
}

void game_starter::MakeGunsEquipped() {
    // The index serves both as the place in WeaponsAvailable and as the number of the saved key;
    // entry 0 is not looked up. Flags are only set here, so a weapon already held stays held.
    for (size_t n = 1; n < WeaponsAvailable.size(); ++n)
        if (keys::weapon.exists(static_cast<int>(n)))
            if (WeaponBehavior* w = WeaponsAvailable[n].get()) w->haveWeapon = true;
}

void game_starter::start_the_game() {
    // A second press would restart the voice and the tutorial and set the kill count anew.
    if (once_called) return;
    if (Fade) Fade->set_active(true);
    if (InGameGUI* gui = ingameguiScript.get())
        if (gui->GamePlayCanvas) gui->GamePlayCanvas->set_active(true);
    once_called = true;
    Time::set_scale(1.0f);
    if (start_panel) start_panel->set_active(false);
    if (FpsPlayer) FpsPlayer->set_active(true);

    // A start voice other than the last one used; with fewer than two clips any clip will do.
    const int clips = static_cast<int>(StartingSounds.size());
    if (clips > 0) {
        int pick = Random::range(0, clips);
        while (clips > 1 && pick == StartVocalNum)
            pick = Random::range(0, clips);
        StartVocalNum = pick;
        if (AudioSource* voice = vocalAudioSource.get()) voice->play_one_shot(StartingSounds[pick]);
    }

    EnemyWaveSystem* waves = WaveSystem.get();
    if (keys::TutFirstLevel.exists()) {
        // This tutorial comes back at each level start until WeaponSitched has marked it as done.
        if (!keys::TutSecondLevel.exists()) StartSeconLevelTut();
        if (waves) {
            waves->MakeEneiesAllowAttack();
            for (const ObjectHandle& e : waves->EnemySpawned)
                if (e)
                    if (AI* ai = e->get_in_children<AI>(true)) ai->huntPlayer = true;
        }
    } else {
        StartFirstLevelTut();
        if (waves) {
            waves->MakeEneiesAllowAttack();
            // The tutorial enemy's ranges are set to the same 5 units at which on_frame brings up
            // the fire controls.
            for (const ObjectHandle& e : waves->EnemySpawned)
                if (e)
                    if (AI* ai = e->get_in_children<AI>(true))
                        ai->shootRange = ai->attackRange = ai->listenRange = 5.0f;
        }
        // Marked last, because the branch above depends on it. From now on a level start uses a
        // random marker and a normal wave, even if this tutorial is left halfway.
        keys::TutFirstLevel.mark();
    }
}

void game_starter::StartFirstLevelTut() {
    // Everything is hidden first and the few wanted objects are shown afterwards. The lists
    // overlap, so the order of these calls decides what stays visible: here the joystick with its
    // panel.
    set_all({&autoshoot, &FireButton, &JoyStick, &WeaponSwitchButton, &PauseButton, &PauseHint,
             &ZoomButton, &JumpButton, &CrouchButton, &TutorialMian, &TutFirstLevel,
             &TutSecondLevel},
            false);
    set_all({&TutorialMian, &TutFirstLevel}, true);
    set_all({&JoyStickPanel, &FirePanel}, false);
    set_all({&JoyStickPanel, &JoyStick}, true);
    // Setting EnemySpawned arms the check in on_frame, which does nothing while the handle is
    // empty.
    if (EnemyWaveSystem* waves = WaveSystem.get()) EnemySpawned = waves->GiveEnemy();
}

void game_starter::on_frame() {
    // The first tutorial's check: fire controls appear once the player is near the enemy or seen.
    if (!EnemySpawned || !FpsPlayer) return;
    // An enemy without an AI still triggers the step by distance alone.
    const AI* ai = EnemySpawned->get_in_children<AI>(true);
    const float d =
        glm::distance(FpsPlayer->transform().position(), EnemySpawned->transform().position());
    if ((ai && ai->isenemyfound) || d < 5.0f) {
        set_all({&JoyStickPanel}, false);
        set_all({&FirePanel, &FireButton}, true);
        // Clearing the handle makes this a one-time step.
        EnemySpawned.reset();
    }
}

// Leaves the weapon switch as the one control of this set in view, so the player has to use it;
// WeaponSitched brings the others back.
void game_starter::StartSeconLevelTut() {
    set_all({&FireButton, &JoyStick, &WeaponSwitchButton, &PauseButton, &PauseHint, &ZoomButton,
             &JumpButton, &CrouchButton, &TutorialMian, &TutFirstLevel, &TutSecondLevel},
            false);
    set_all({&TutorialMian, &TutSecondLevel, &WeaponSwitchButton}, true);
}

void game_starter::WeaponSitched() {
    // Once the tutorial is done, an ordinary weapon switch must not touch which controls are
    // shown.
    if (keys::TutSecondLevel.exists()) return;
    set_all({&FireButton, &JoyStick, &WeaponSwitchButton, &PauseButton, &PauseHint, &ZoomButton,
             &JumpButton, &CrouchButton},
            true);
    set_all({&TutorialMian}, false);
    keys::TutSecondLevel.mark();
}

void game_starter::show_ad(int type, bool date_checker) {
    if (!ads_obj) return;
    if (AdManager* ads = ads_obj->get<AdManager>()) ads->ShowInterstitial(type, date_checker);
}

void game_starter::show_ad_without_date_checker(int type) {
    show_ad(type, false);
}
void game_starter::show_ad_with_date_checker(int type) {
    show_ad(type, true);
}

} // namespace th
