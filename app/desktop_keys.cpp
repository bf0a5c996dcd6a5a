#include "app/desktop_keys.h"

namespace th {

ControlPaths game_control_paths() {
    ControlPaths p;
    p[DesktopAction::fire] = {"HudCanvas/GamePlayCanvas/FireButton"};
    p[DesktopAction::zoom] = {"HudCanvas/GamePlayCanvas/ZoomButton"};
    // The radial zoom slider shows a value through its own operation.
    p.zoom_operation = "value_change";
    p[DesktopAction::next_weapon] = {"HudCanvas/GamePlayCanvas/WeaponSwitchButton"};
    // Escape pauses, and resumes while the pause panel is up.
    p[DesktopAction::pause] = {"HudCanvas/pause_panel/ResumeButton",
                               "HudCanvas/GamePlayCanvas/PauseButton"};
    // Elsewhere Escape goes back: out of a menu panel, a prompt or an offer; on the main menu it
    // asks to leave.
    p.back_names = {"BackButton", "CloseButton", "StayButton", "OkButton", "ExitButton"};
    p[DesktopAction::medic] = {"HudCanvas/GamePlayCanvas/ingame_penel/MedicButton"};
    p[DesktopAction::air_strike] = {"HudCanvas/GamePlayCanvas/ingame_penel/AirStrikeButton"};
    p[DesktopAction::auto_fire] = {"HudCanvas/GamePlayCanvas/autoshoot"};
    return p;
}

} // namespace th
