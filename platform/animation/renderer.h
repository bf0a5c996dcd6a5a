#pragma once
// A renderer draws its object with a material; effects change the material's colours.
#include "platform/animation/material.h"
#include "platform/core/component.h"

namespace th {

class Renderer : public Component {
    TH_COMPONENT(Renderer)
  public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    Material& material() { return material_; }
    const Material& material() const { return material_; }

  private:
    bool enabled_ = true;
    Material material_;
};

} // namespace th
