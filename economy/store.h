#pragma once
// The classic item store (see `ClassicStore`): medic kits and air strikes in packs of 1, 3 and 5
// for 250, 325 and 400 coins unless the scene says otherwise, and one armour for `armour_price`.
// Created, it writes the first values of the keys it uses when they are absent.
#include "economy/classic_store.h"
#include "platform/core/behaviour.h"

namespace th {

class store : public Behaviour, public ClassicStore {
    TH_BEHAVIOUR(store)
  public:
    store();

    int armour_price = 325;
    /// The armour put on ("armour_selected", read when the store starts); -1 for none.
    int armour_type_euiped = -1;

    /// Opens the store (from the next frame on).
    void open_store();
    /// The store runs outside a level from now on: it shows its play button.
    void make_game_play_false();

  protected:
    void on_created() override;
    void on_first_frame() override;
    void on_frame() override;
    void draw_more(ImmediateUi& ui) override;

  private:
    void buy_armour();
};

} // namespace th
