#pragma once
// Text placed in the world: a line of UTF-8 text at the object's position, `character_size` world
// units tall, in its colour, read from the side its object's forward axis points to (from behind
// it is not seen). The text arrives shaped and in display order and is laid out left to right as
// it stands.
#include "platform/core/component.h"
#include "platform/ui/colour.h"

#include <string>

namespace th {

class TextMesh : public Component {
    TH_COMPONENT(TextMesh)
  public:
    std::string text;
    float character_size = 1.0f;
    Colour colour{1, 1, 1, 1};
};

} // namespace th
