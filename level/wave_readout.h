#pragma once
// How the fight goes, from the wave system's own counts: a line under the time ("Wave 2 - 4 left":
// the wave under way and its enemies still standing), a banner across the screen for two seconds
// as each wave comes, and a kill notice for a second and a half after each enemy falls.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class EnemyWaveSystem;
class TextLabel;

class WaveReadout : public Behaviour {
    TH_BEHAVIOUR(WaveReadout)
  public:
    static constexpr float banner_seconds = 2.0f;
    static constexpr float notice_seconds = 1.5f;
    /// The line's words; "{wave}" and "{left}" are filled in.
    static constexpr const char* line_words = "Wave {wave} - {left} left";

    // Set in the scene.
    Handle<EnemyWaveSystem> waves;
    Handle<TextLabel> line;
    ObjectHandle banner;
    Handle<TextLabel> banner_text;
    ObjectHandle kill_notice;

  protected:
    void on_first_frame() override;
    void on_frame() override;

  private:
    int wave_ = 0;
    int kills_ = 0;
    float banner_left_ = 0.0f;
    float notice_left_ = 0.0f;
};

} // namespace th
