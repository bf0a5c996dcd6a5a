#pragma once
// Gives the image on its object a picture drawn at random from `_Sprite` each time it appears.
// It also answers "change_tex" (see `texture_no`): that number's picture of the list.
#include "platform/core/behaviour.h"
#include "platform/ui/sprite.h"

#include <vector>

namespace th {

class SpriteRandomChange : public Behaviour {
    TH_BEHAVIOUR(SpriteRandomChange)
  public:
    std::vector<Sprite> _Sprite;

    /// Shows picture `no` of the list (a number outside it is logged and changes nothing).
    void change_tex(int no);

  protected:
    void on_shown() override;
};

} // namespace th
