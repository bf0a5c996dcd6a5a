#pragma once
// A crate that, when told, shows a group of objects (its contents).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class ScifiCrate : public Behaviour {
    TH_BEHAVIOUR(ScifiCrate)
  public:
    std::vector<ObjectHandle> objs;

    /// Shows every object of `objs`.
    void OnThem();
};

} // namespace th
