#pragma once
// The weapon in the player's hands drawn with its model (one model a family, as
// `HeldWeaponFigure::kind_of` sorts them) and its clips, chosen from what the kit says of it:
// drawn up from below over its ready time ("switch"), a shot's kick and cycling action ("fire"),
// the slide or bolt held back once the magazine is empty ("empty"), the magazine changed over the
// reload time ("reload"), brought to the eye as the view zooms ("scope_in"), and a slow sway
// otherwise ("idle"). The model's origin is the eye.
#include "platform/backends/desktop/gltf_model.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>

namespace th {

class WeaponBehavior;
class WorldScene;

class HeldWeaponModel {
  public:
    /// The model that draws weapon `w` ("weapon_rifle", ...).
    static std::string model_name(const WeaponBehavior& w);
    /// Where a held model stands (its space to the world) before the eye `eye` (eye to world),
    /// brought onto the eye's line as `in` goes from 0 to 1.
    static glm::mat4 placement(const glm::mat4& eye, float in);
    /// Seen close in the shade of the player's own body, dark gunmetal would read as a cut-out:
    /// what is held is drawn this much brighter.
    static constexpr float brightness = 1.3f;

    /// Adds weapon `w` drawn with `model` from the eye `eye` (eye to world) at game time `now`,
    /// the view zoomed in by `zoom` (0 to 1), put away below the view by `away` (0 in hand, 1
    /// out of the view: its "switch" played back) while the hands hold something else.
    void add(WorldScene& scene, WeaponBehavior& w, const GltfModel& model, const glm::mat4& eye,
             float zoom, double now, float away = 0.0f);
    /// Forgets weapons not drawn since the last call.
    void end_frame();
    /// The clip weapon `w` played last frame, and where in it.
    std::string clip(const WeaponBehavior& w) const;

  private:
    struct Motion {
        ObjectHandle weapon;
        int shots = 0;
        double shot_at = -1e9;
        bool reloading = false;
        double reload_at = -1e9;
        double shown_at = 0.0;
        std::string clip;
        bool seen = false;
    };
    std::unordered_map<const WeaponBehavior*, Motion> motions_;
};

} // namespace th
