#pragma once
// The two spinners. `rotate` turns its object about one of its own axes, chosen by
// `rotate_along`: "y" by `speed` degrees every frame (so its pace follows the frame rate), "x",
// "z", "-x" and "-z" by `speed` degrees per second of game time. `Rotate` turns its object about
// its own z axis at 1000 degrees per second of game time.
#include "platform/core/behaviour.h"

#include <string>

namespace th {

class rotate : public Behaviour {
    TH_BEHAVIOUR(rotate)
  public:
    std::string rotate_along = "y";
    float speed = 10.0f;

  protected:
    void on_frame() override;
};

class Rotate : public Behaviour {
    TH_BEHAVIOUR(Rotate)
  protected:
    void on_frame() override;
};

} // namespace th
