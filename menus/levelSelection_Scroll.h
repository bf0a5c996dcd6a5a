#pragma once
// A level strip that, when shown, scrolls itself toward its far end until the current level's
// button reaches a collider fixed at the middle of the view, then stops there; while not dragged
// it also pulls the strip back inside its first and last button. The earlier levels' boxes are
// switched off while it runs (only the current level's box is to meet the middle) and switched on
// again, sized as the current one's was, when the strip is hidden.
#include "menus/select_type.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class BoxCollider2D;
class UiRect;

class levelSelection_Scroll : public Behaviour {
    TH_BEHAVIOUR(levelSelection_Scroll)
  public:
    /// The boxes come within this distance of the middle collider to count as met.
    static constexpr float meet_distance = 0.2f;

    // Set in the scene.
    selectType Scroll_Type = HORIZONTAL;
    /// The collider fixed at the middle of the view.
    Handle<BoxCollider2D> mid_coll;
    /// Level objects by level number (entry 0 unused), each with a flat rigid body and box.
    std::vector<ObjectHandle> unlocked;
    /// The scrolled strip.
    Handle<UiRect> panel;
    /// The strip's buttons in order.
    std::vector<Handle<UiRect>> bttn;

    // Run-time.
    bool dragging = false;
    int unlocked_level_number = 0;
    float coll_size_x = 0.0f;
    float coll_size_y = 0.0f;
    float speed = 0.2f;
    bool start = false;

    /// The strip's drag began.
    void StartDrag();
    /// The strip's drag ended.
    void EndDrag();

  protected:
    void on_shown() override;
    void on_frame() override;
    void on_hidden() override;

  private:
    /// The entry of the current level: level `unlocked_level_number`, or the last entry when the
    /// list ends before it; null when there is none.
    SceneObject* current_entry() const;
    void LerpToBttn(float target);
};

} // namespace th
