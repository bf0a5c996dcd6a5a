#pragma once
// The banner manager the item store reads: one object, "Banner Manager", made on first use and
// kept across scene loads. Its banner calls do nothing and its two hooks have no subscribers;
// banners are the ad manager's.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/hook_event.h"

namespace th {

class BannerManager : public Behaviour {
    TH_BEHAVIOUR(BannerManager)
  public:
    static HookEvent On_Hide_Custom_Banner;
    static HookEvent On_Show_Custom_Banner;

    /// The one banner manager, made on first use.
    static BannerManager& Instance();
    void Show_Banner() {}
    void Hide_Banner() {}
    void TurnCustomBannerOff() { On_Hide_Custom_Banner.raise(); }
    void TurnCustomBannerOn() { On_Show_Custom_Banner.raise(); }

  private:
    static Handle<BannerManager> instance_;
    static ObjectHandle instance_object_;
};

} // namespace th
