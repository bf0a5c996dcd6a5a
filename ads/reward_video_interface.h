#pragma once
// A rewarded-video offer on a button: doubled coins of a finished level, a coin gift, the next
// level, a weapon after a number of views, a medic kit, an air strike, a free spin, and the revive
// and get-ammo offers (which pay nothing). The button shows its offer only while a video is ready,
// asks the ad manager for the video when pressed and pays when the ad network reports the video
// watched to the end. Showing or hiding the offer switches the button's own image (and its button)
// and all of its children; the object itself stays active so its checks keep running.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class InGameGUI;
class TextLabel;

class reward_video_interface : public Behaviour {
    TH_BEHAVIOUR(reward_video_interface)
  public:
    bool FreeSpin = false;
    ObjectHandle RewardSpin;
    bool IsRevivePanel = false;
    bool ifMedicKit = false;
    bool IfAirstrike = false;
    /// Views needed to unlock the weapon of the weapon offer.
    int HowManyAds = 1;
    Handle<TextLabel> NumberText;
    /// Weapon number of the weapon offer, also the prefix of its saved view counter.
    int num = 0;
    bool is_double_coins = false;
    bool is_any_panel_to_enable = false;
    bool revive_functionality = false;
    bool random_coins_or_not = false;
    int how_much_coins_to_give = 10;
    /// The random amount: start included, end excluded.
    int random_range_start = 0;
    int random_range_end = 10;
    ObjectHandle panel_to_enable_for_reward;
    Handle<TextLabel> coins_text;
    Handle<InGameGUI> ingameGUI_script;
    ObjectHandle Ads_Obj;
    bool IsUnlockLevels = false;
    bool IsUnlockCarsOrWeapons = false;
    bool IsGetAmmoButton = false;
    ObjectHandle PanelToOffAfterAd_GetAmmo;
    ObjectHandle LevelSelection;

    /// The player asks for the video.
    void double_coins_pressed();
    /// The video was watched to the end: pays the offer's reward.
    void VideoAdCompleted();
    /// Shows the offer (and stops the repeating check).
    void OnMe();
    /// Hides the offer.
    void OffMe();
    void panel_close_button();
    void Weaponpanel_close_button();
    void OffPanelIfAdGetAmmoNotAvailable();
    void MakeEnemiesAllowAttack() {}
    /// The availability check, run when the button is shown and by the repeating check.
    void check_availability();

  protected:
    void on_shown() override;
    void on_first_frame() override;

  private:
    bool ads_off() const;
    bool video_ready(bool victory);
    void start_repeating_check();
    void show_offer(bool on);
};

} // namespace th
