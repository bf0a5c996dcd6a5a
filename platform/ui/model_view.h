#pragma once
// A model of the game's shown turning slowly in a UI element's rectangle (a weapon on its shop
// card). The window renders it into a small picture of its own while the element is shown, lit by
// a light of its own from the front; a headless run reads no model and makes no picture.
#include "platform/core/component.h"

#include <string>

namespace th {

class ModelView : public Component {
    TH_COMPONENT(ModelView)
  public:
    /// The model's name, as the models folder knows it ("weapon_rifle", "medic_kit").
    std::string model;
    /// A node of the model left out, with its meshes (the hands round a weapon); none: all shown.
    std::string hidden_node;
    /// Its turn about its upright axis when first shown, in degrees from side on.
    float start_degrees = 25.0f;
    /// How far it swings to either side of that turn and back, in degrees; 0: it turns round and
    /// round.
    float swing_degrees = 30.0f;
    /// How fast it turns (through the middle of a swing), in degrees a second of real time, so it
    /// moves while the game is paused too.
    float degrees_per_second = 20.0f;
    /// How far it is tipped toward the viewer, in degrees.
    float tilt_degrees = 12.0f;
};

} // namespace th
