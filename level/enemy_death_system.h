#pragma once
// The enemy's death cry. At its first frame the enemy draws one of `DieClips`, never the clip the
// enemy placed before it drew, and puts it on its audio source; the combat kit calls `PlaySound`
// when the enemy dies. An enemy without death clips stays silent.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class AudioSource;

class EnemyDeathSystem : public Behaviour {
    TH_BEHAVIOUR(EnemyDeathSystem)
  public:
    /// Index of the death clip drawn last, shared by every enemy (0 at program start).
    static inline int VocalNumber = 0;

    // Set in the scene: none, or at least two clips.
    std::vector<ClipRef> DieClips;

    // Run-time.
    Handle<AudioSource> AS;

    /// Plays the drawn death clip.
    void PlaySound();

  protected:
    void on_first_frame() override;
};

} // namespace th
