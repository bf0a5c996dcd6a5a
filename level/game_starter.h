#pragma once
// The start of a level: places the player and the first wave, freezes time until the start
// button, equips the owned weapons, plays a start voice, runs the first- and second-level
// tutorials and asks for the level-start interstitial.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <memory>
#include <vector>

namespace th {

class EnemyWaveSystem;
class InGameGUI;
class WeaponBehavior;
class AudioSource;
class AudioClip;

class game_starter : public Behaviour {
    TH_BEHAVIOUR(game_starter)
  public:
    // Set in the scene.
    std::vector<ObjectHandle> SpawningPoints;
    ObjectHandle FirstLevelPos;
    ObjectHandle Player;
    ObjectHandle FpsPlayer;
    Handle<EnemyWaveSystem> WaveSystem;
    Handle<InGameGUI> ingameguiScript;
    std::vector<Handle<WeaponBehavior>> WeaponsAvailable;
    ObjectHandle start_panel;
    ObjectHandle Fade;
    std::vector<std::shared_ptr<const AudioClip>> StartingSounds;
    Handle<AudioSource> vocalAudioSource;
    ObjectHandle FireButton, JoyStick, WeaponSwitchButton, PauseButton, ZoomButton, JumpButton,
        CrouchButton, autoshoot;
    /// The pause key's hint: shown and hidden with the pause button it stands for.
    ObjectHandle PauseHint;
    ObjectHandle TutorialMian, TutFirstLevel, TutSecondLevel;
    ObjectHandle JoyStickPanel, FirePanel;

    // Run-time.
    bool once_called = false;
    ObjectHandle ads_obj;
    ObjectHandle EnemySpawned;
    /// Index of the start voice used last; survives scene loads.
    static int StartVocalNum;

    /// The start button: starts play once.
    void start_the_game();
    /// The weapon switch during the second tutorial: ends that tutorial.
    void WeaponSitched();
    /// Asks the ad manager for an interstitial of `type` (without / with the date check).
    void show_ad_without_date_checker(int type);
    void show_ad_with_date_checker(int type);

  protected:
    void on_created() override;
    void on_shown() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    void SpawnPlayer();
    void MakeGunsEquipped();
    void StartFirstLevelTut();
    void StartSeconLevelTut();
    void show_ad(int type, bool date_checker);
};

} // namespace th
