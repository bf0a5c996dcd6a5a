#pragma once
// The air of the arena and its room: at its first frame, on "high" sound quality, it starts the
// looping clip of its object's audio source (wind over the yard, machines in the depot) and
// gives the sound device the arena's `room` reverb; on "low" it plays no air and asks for no
// room. The room is let go when the level goes.
#include "platform/core/behaviour.h"

#include <string>

namespace th {

class ArenaAmbience : public Behaviour {
    TH_BEHAVIOUR(ArenaAmbience)
  public:
    /// The room's reverb preset ("outdoors", "street", "hall"; empty for none). Set in the scene.
    std::string room;

  protected:
    void on_first_frame() override;
    void on_destroyed() override;
};

} // namespace th
