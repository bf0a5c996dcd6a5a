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

/// A colour of four bytes as a scene stores it; each byte becomes a channel divided by 255.
struct Colour32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Colour to_colour() const { return colour_from_bytes(r, g, b, a); }
};

} // namespace th
