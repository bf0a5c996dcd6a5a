#pragma once
// One of a kind for the whole run: the first such object survives every later scene load; any
// later one (its scene entered again) removes its own object at once.
#include "platform/core/behaviour.h"

namespace th {

class infinite_object : public Behaviour {
    TH_BEHAVIOUR(infinite_object)
  public:
    static inline bool objCreated = false;

  protected:
    void on_created() override;
};

} // namespace th
