#pragma once
// The air strike heard, on the jet: a far rumble and the falling whistle of a bomb at each spot
// it is about to strike (an enemy the jet will reach within `whistleLead` seconds of its
// flight), and each burst where it strikes, all placed through the level's battle sounds. The
// jet's engine is a looping spatial source of its own that the scene gives it.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_id.h"

#include <vector>

namespace th {

class AirStrikeSounds : public Behaviour {
    TH_BEHAVIOUR(AirStrikeSounds)
  public:
    // Set in the scene.
    ClipRef rumble;
    ClipRef whistle;
    ClipRef burst;
    /// Seconds of flight before a strike that its whistle starts.
    float whistleLead = 0.9f;
    /// Metres above the spot that the whistle falls from.
    float whistleHeight = 6.0f;

    /// Strikes announced so far.
    int whistled() const { return static_cast<int>(whistled_.size()); }

  protected:
    void on_frame() override;

  private:
    std::vector<ObjectId> whistled_;
    size_t bursts_heard_ = 0;
};

} // namespace th
