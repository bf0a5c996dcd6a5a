#pragma once
// The second classic item store (see `ClassicStore`): medic kits and air strikes in packs of 1, 3
// and 5 for 500, 800 and 1000 coins unless the scene says otherwise, and no armour. Created, it
// writes the first values of the keys it uses when they are absent.
#include "economy/classic_store.h"
#include "platform/core/behaviour.h"

namespace th {

class store1 : public Behaviour, public ClassicStore {
    TH_BEHAVIOUR(store1)
  public:
    store1();

    /// Opens the store (from the next frame on).
    void open_store();
    /// The store runs outside a level from now on: it shows its play button.
    void make_game_play_false();

  protected:
    void on_created() override;
    void on_frame() override;
};

} // namespace th
