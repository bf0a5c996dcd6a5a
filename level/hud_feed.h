#pragma once
// Keeps the HUD's read-outs in step with the fight: counts the level's time down in game time
// and shows it every frame (so a level is lost on time) until the level has ended, shows the kill
// count after every kill, and shows the player's health after every hit and heal, on the read-out
// (which the medic button reads) and on the health bar.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/kit/kit_event.h"

namespace th {

class FPSPlayer;
class InGameGUI;
class health_bar_controller;

class HudFeed : public Behaviour {
    TH_BEHAVIOUR(HudFeed)
  public:
    Handle<InGameGUI> gui;
    Handle<FPSPlayer> player;
    /// A bar that follows the health as well (may be empty).
    Handle<health_bar_controller> health_bar;

    /// Shows `hit_points` as the player's health.
    void show_health(float hit_points);

  protected:
    void on_first_frame() override;
    void on_frame() override;
    void on_destroyed() override;

  private:
    int kills_shown_ = -1;
    KitEvent<float>::ListenerId listener_ = 0;
};

} // namespace th
