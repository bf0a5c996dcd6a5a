#pragma once
// The start panel's briefing: the level's waves, soldiers and time, and the arena it is fought in,
// read from the level's own tables.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>

namespace th {

class EnemyWaveSystem;
class InGameGUI;
class TextLabel;

class LevelBrief : public Behaviour {
    TH_BEHAVIOUR(LevelBrief)
  public:
    /// The facts' words; "{waves}", "{soldiers}" and "{time}" are filled in.
    static constexpr const char* facts_words = "WAVES {waves}   SOLDIERS {soldiers}   TIME {time}";

    // Set in the scene.
    Handle<EnemyWaveSystem> waves;
    Handle<InGameGUI> gui;
    Handle<TextLabel> facts;

    /// Fills in the facts (at the level's first frame, once every table is read).
    void brief();

  protected:
    void on_first_frame() override { brief(); }
};

} // namespace th
