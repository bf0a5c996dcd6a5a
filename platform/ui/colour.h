#pragma once
// Colours of UI elements: red, green, blue and alpha, each 0 to 1.
#include <glm/glm.hpp>

#include <cstdint>

namespace th {

using Colour = glm::vec4;

/// The colour of four bytes (0 to 255 each).
inline Colour colour_from_bytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return Colour(r, g, b, a) / 255.0f;
}

} // namespace th
