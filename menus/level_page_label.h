#pragma once
// The level selection's page read-out, "2 / 5": the page the level pages show and how many there
// are, kept up to date while the level selection is shown.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class TextLabel;
class level_next_controller;

class level_page_label : public Behaviour {
    TH_BEHAVIOUR(level_page_label)
  public:
    /// The level pages read (set in the scene).
    Handle<level_next_controller> pages;
    /// The label that shows the page (set in the scene).
    Handle<TextLabel> label;

    /// The read-out for page `page` of `total`: "2 / 5".
    static std::string text_for(int page, int total);

  protected:
    void on_after_frame() override;
};

} // namespace th
