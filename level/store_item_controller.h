#pragma once
// The level's consumables: keeps the counts of air strikes, medic kits and shields as mirrors of
// the saved state, spends them, and passes them to the HUD. One per gameplay scene, on an object
// tagged "store_item_controller". A level that starts without the keys gets one air strike, one
// medic kit and no shield.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/scene_template.h"

namespace th {

class InGameGUI;

class store_item_controller : public Behaviour {
    TH_BEHAVIOUR(store_item_controller)
  public:
    static constexpr const char* tag = "store_item_controller";

    int air_strike_count = 0;
    int medic_pack_count = 0;
    int shield_count = 0;
    /// The air-strike jet.
    SceneTemplate jet;
    /// The object tagged "Player", found on the first frame, or none.
    ObjectHandle player;
    /// The HUD, found on the first frame through the object tagged "ingamegui".
    Handle<InGameGUI> gui_script;

    /// Re-reads the three counts and, if the HUD is known, shows them.
    void calculate_variable_values();
    /// Passes the counts to the HUD.
    void set_gui_values();
    /// Sends a jet over the player (or the main camera, or the origin) and spends one air
    /// strike; with none left, nothing.
    void bombard_enemies();
    /// Spends one air strike (never below 0) and shows the counts.
    void consume_air_strike();
    /// Asks the player to use a medic kit and spends one; without a player or a kit, nothing.
    void use_medic_kit();

  protected:
    void on_created() override;
    void on_first_frame() override;
};

} // namespace th
