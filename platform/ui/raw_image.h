#pragma once
// A UI image straight from a picture (a texture), tinted by its colour, showing `uv_rect` of it
// (left, bottom, width, height as fractions; the whole picture by default). No picture: a plain
// rectangle of the colour.
#include "platform/ui/picture.h"
#include "platform/ui/ui_graphic.h"

#include <memory>

namespace th {

class RawImage : public UiGraphic {
    TH_COMPONENT(RawImage)
  public:
    std::shared_ptr<const Picture> texture;
    glm::vec4 uv_rect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace th
