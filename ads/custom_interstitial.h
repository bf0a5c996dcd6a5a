#pragma once
// The game's own full-screen interstitial: one game's picture with a close button and its
// countdown, shown when the ad manager raises `On_Show_Custom_Interstitial`. A tap on the picture
// opens that game's store page. While it shows, `custom_ins_started` is set: the slide-in movers
// and the animator check hold still under it.
#include "ads/ad_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/hook_event.h"
#include "platform/ui/picture.h"

#include <memory>
#include <string>
#include <vector>

namespace th {

class Get_Data_From_Server;
class RawImage;

class Custom_Interstitial : public Behaviour {
    TH_BEHAVIOUR(Custom_Interstitial)
  public:
    /// True while the own full-screen interstitial shows (false at program start).
    static inline bool custom_ins_started = false;
    /// The ad network's published privacy-policy page (a setting).
    static inline std::string ad_network_privacy_page = "https://ads.tarnhollow.example/privacy";

    bool IsInGame = false;
    ObjectHandle LevelStartPanel, PausePanel, VictoryPanel, FailPanel;
    ObjectHandle SettingsPanel, RateUsPanel;
    ObjectHandle TimerImageObj;
    Handle<RawImage> inst_bg;
    /// Built-in pictures and their store links by slot (slots 1 to 5 used).
    std::vector<std::shared_ptr<const Picture>> inst_images =
        std::vector<std::shared_ptr<const Picture>>(6);
    std::vector<std::string> links = std::vector<std::string>(6);
    Handle<Get_Data_From_Server> server_obj;
    ObjectHandle ads_obj;
    std::string SelectedLink;

    void Show_Custom_Interstitial();
    /// Opens the store page of the picture, then closes.
    void open_game();
    void UI_Close_btn();
    /// Opens the ad network's privacy page, then closes.
    void open_privacy();
    void Show_Banner(int type);
    void Hide_Banner();
    void close_btn();

  protected:
    void on_created() override;
    void on_shown() override;
    void on_first_frame() override;
    void on_hidden() override;

  private:
    void ShowBannerRespectively();
    void find_server();
    HookEvent::Id subscription_ = 0;
};

} // namespace th
