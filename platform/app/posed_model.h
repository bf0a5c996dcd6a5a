#pragma once
// A model of the game's stood where its object stands (position, turn and scale), playing one of
// its clips in a loop: the soldiers idling behind the main menu. The window draws it with the
// world; a headless run reads no model and does nothing with it.
#include "platform/core/component.h"

#include <string>

namespace th {

class PosedModel : public Component {
    TH_COMPONENT(PosedModel)
  public:
    /// The model's name, as the models folder knows it ("soldier_yard").
    std::string model;
    /// The clip played in a loop; none (or one the model lacks): its rest pose.
    std::string clip = "idle";
    /// Seconds into the clip at game time 0, so figures side by side do not move in step.
    float clip_offset = 0.0f;
    /// How fast the clip plays (1: as made).
    float clip_speed = 1.0f;
    /// Casts a round shadow on the ground under it where the sun casts none.
    bool shadow = true;
};

} // namespace th
