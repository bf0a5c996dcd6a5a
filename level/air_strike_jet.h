#pragma once
// The air-strike jet. It is placed below and to one side of the player, turned to face him
// (the item controller does that), and on its first frame levels out `height` metres higher and
// flies straight on along its heading at `speed`, over the player and beyond. Every enemy whose
// feet come within `radius` metres of its track (measured on the ground) takes `damage` once,
// through the kit's own damage, so kills count as in a fight. After `distance` metres it is gone.
#include "platform/core/behaviour.h"
#include "platform/core/object_id.h"
#include "platform/core/scene_template.h"

#include <glm/glm.hpp>

#include <vector>

namespace th {

/// The jet's numbers, from the level table's [air_strike].
struct AirStrikeSettings {
    /// Metres per second.
    float speed = 40.0f;
    /// Metres above the point it was placed at.
    float height = 25.0f;
    /// Metres either side of the track that the bombs reach.
    float radius = 14.0f;
    /// Hit points each enemy in reach loses.
    float damage = 200.0f;
    /// Metres flown before it leaves.
    float distance = 90.0f;
};

class air_strike_jet : public Behaviour {
    TH_BEHAVIOUR(air_strike_jet)
  public:
    static constexpr const char* enemy_tag = "Flesh";

    AirStrikeSettings settings;

    /// Metres flown so far.
    float flown() const { return flown_; }
    /// How many enemies it has hit.
    size_t hits() const { return hit_.size(); }
    /// Where each hit enemy stood when his bomb burst, in the order they were hit.
    const std::vector<glm::vec3>& bursts() const { return bursts_; }
    /// Whether feet at `feet` are in the bombs' reach now, or will be within the next
    /// `metres_ahead` of the track if they stay where they are.
    bool within_reach(const glm::vec3& feet, float metres_ahead = 0.0f) const;

    /// A template "air_strike_jet" of the jet with these numbers.
    static SceneTemplate make_template(const AirStrikeSettings& settings);

  protected:
    void on_first_frame() override;
    void on_frame() override;

  private:
    void strike();

    glm::vec3 heading_{1.0f, 0.0f, 0.0f};
    float flown_ = 0.0f;
    std::vector<ObjectId> hit_;
    std::vector<glm::vec3> bursts_;
};

} // namespace th
