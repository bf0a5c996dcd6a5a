#pragma once
// A bindable picture switch: `texture_is` sends "change_tex" with its number to `obj`, whose
// `SpriteRandomChange` shows that picture of its list.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class texture_no : public Behaviour {
    TH_BEHAVIOUR(texture_no)
  public:
    ObjectHandle obj;

    /// Sends "change_tex" with `no` to `obj`.
    void texture_is(int no);
};

} // namespace th
