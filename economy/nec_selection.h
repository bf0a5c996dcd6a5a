#pragma once
// The coin-pack panel: five coin packs and the remove-ads offer, each handed to the purchase
// service on the persistent ad object ("ads_obj") by message; OK returns to the panel it covers.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>
#include <vector>

namespace th {

class TextLabel;

class nec_selection : public Behaviour {
    TH_BEHAVIOUR(nec_selection)
  public:
    /// Coins in each pack, in pack order.
    std::vector<int> coins_count;
    /// The shown price of each pack.
    std::vector<std::string> buy_prices;
    std::vector<Handle<TextLabel>> pack_coins_text_fields;
    std::vector<Handle<TextLabel>> pack_price_text_fields;
    ObjectHandle prev_panel;
    ObjectHandle ads_obj;

    void set_prev_panel(SceneObject* obj);
    /// Shows the panel it covers again and hides this one.
    void ok_pressed();
    void buy_coins_pack_one();
    void buy_coins_pack_two();
    void buy_coins_pack_three();
    void buy_coins_pack_fourth();
    void buy_coins_pack_fifth();
    /// Asks the purchase service for the remove-ads product.
    void remove_ads();
    /// Fills the pack labels, then asks the purchase service for its values.
    void assign_values();
    /// Writes each pack's coins and shown price into its labels.
    void fill_labels();

  protected:
    void on_first_frame() override;

  private:
    SceneObject* find_ads();
    void buy(const char* log_line, const char* message);
};

} // namespace th
