#pragma once
// A level strip that, one frame after it is shown, slides over about `frames` frames so that the
// current level's slot comes to the reference object `Com1`. The first drag stops the slide;
// hiding puts the strip back where it was.
#include "menus/select_type.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace th {

class LevelSelectionScroll : public Behaviour {
    TH_BEHAVIOUR(LevelSelectionScroll)
  public:
    // Set in the scene.
    selectType Scroll_Type = HORIZONTAL;
    /// Frames the slide takes.
    float frames = 20.0f;
    /// The place the current level is brought to.
    ObjectHandle Com1;
    /// The strip.
    ObjectHandle panel;

    // Run-time.
    glm::vec3 OriginalPos_PanelObj{0.0f};
    /// The slots of the `level_next_controller` on this object or a parent.
    std::vector<ObjectHandle> Levels_Unlocked;
    int UnLocked_Level = 0;
    bool start = false;
    float distance = 0.0f;
    glm::vec3 InitalPos{0.0f};
    glm::vec3 DestPos{0.0f};
    float time_Fac = 0.1f;

    /// The strip's drag began: the slide stops.
    void StartDrag();

  protected:
    void on_shown() override;
    void on_frame() override;
    void on_hidden() override;

  private:
    Routine prepare();
    /// The original place was taken, so hiding may restore it.
    bool placed_ = false;
};

} // namespace th
