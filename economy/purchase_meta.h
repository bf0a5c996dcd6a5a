#pragma once
// The pack on one buy button of the item store: how many items it holds and its price in coins,
// the price shown on its label.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class TextLabel;

class purchase_meta : public Behaviour {
    TH_BEHAVIOUR(purchase_meta)
  public:
    /// Optional: shows the price.
    Handle<TextLabel> text_label;
    int number_of_items = 1;
    int price = 0;

  protected:
    void on_first_frame() override;
};

} // namespace th
