#pragma once
// What the fight shows over the world, read each drawn frame from the combat kit's state:
// - a hit marker round the crosshair when one of the player's shots lands on an enemy (red when
//   it kills);
// - the damage a hit took, rising and fading over the soldier it hit;
// - the screen's edge reddening on the side the shot came from when the player is hit (every
//   edge when no shooter is seen);
// - a scope with its cross lines, black round it, while the view is zoomed in more than half way;
// - a tint over the whole view, from a renderer's "_TintColor" on an object right below the camera.
// Everything is screen pixels from the bottom left, drawn under the HUD.
#include "platform/core/handle.h"

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace th {

class Engine;

/// A plain rectangle, turned by `angle` (radians, counter-clockwise) about its centre.
struct OverlayQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec4 colour{1.0f};
    float angle = 0.0f;
};
/// A number or word centred at `at`.
struct OverlayText {
    std::string text;
    glm::vec2 at{0.0f};
    int pixels = 24;
    glm::vec4 colour{1.0f};
};

class CombatOverlay {
  public:
    /// Seconds a hit marker, a damage number and a red edge last.
    static constexpr float marker_time = 0.18f;
    static constexpr float number_time = 0.9f;
    static constexpr float edge_time = 0.8f;

    /// Reads the fight at real time `now` for a screen of `size` pixels and lays out what it shows.
    void update(Engine& engine, double now, glm::vec2 size);

    std::vector<OverlayQuad> quads;
    std::vector<OverlayText> texts;
    /// The scope covers the view: the ring's centre and radius (radius 0: no scope).
    glm::vec2 scope_centre{0.0f};
    float scope_radius = 0.0f;

    /// For tests: the red edges' strength now, on the top (ahead), right, bottom (behind), left.
    glm::vec4 edges() const { return edges_; }
    bool marker_shown() const { return marker_until_ > last_now_; }

  private:
    struct Soldier {
        ObjectHandle object;
        float hit_points = 0.0f;
        bool flash = false;
        double flashed_at = -1e9;
        bool seen = false;
    };
    struct Number {
        glm::vec3 at;
        std::string text;
        double since;
        bool kill;
    };
    std::unordered_map<const void*, Soldier> soldiers_;
    std::vector<Number> numbers_;
    std::unordered_map<const void*, int> hits_;
    double last_now_ = 0.0;
    double marker_until_ = -1.0;
    bool marker_kill_ = false;
    float player_hp_ = -1.0f;
    glm::vec4 edges_{0.0f};
    glm::vec4 edge_at_{-1e9};
};

} // namespace th
