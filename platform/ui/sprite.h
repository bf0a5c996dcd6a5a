#pragma once
// A sprite is a rectangle of a picture with a pivot: the point (fractions of the rectangle) that
// the sprite is placed and turned about. Rectangles are in the picture's pixels, x from the left
// and y from the top row, like the picture's own rows.
//
// A sprite with no picture is empty. A cut whose rectangle does not lie inside its picture is
// logged and gives an empty sprite marked broken, which draws nothing.
#include "platform/ui/picture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace th {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Sprite {
  public:
    Sprite() = default;
    /// The rectangle `rect` of `picture`, placed about `pivot`.
    static Sprite cut(std::shared_ptr<const Picture> picture, PixelRect rect,
                      glm::vec2 pivot = {0.5f, 0.5f}, std::string name = {});
    /// The whole picture, pivot at its centre.
    static Sprite whole(std::shared_ptr<const Picture> picture, std::string name = {});

    bool empty() const { return !picture_; }
    /// Came from a cut that failed.
    bool broken() const { return broken_; }
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    PixelRect rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    const std::string& name() const { return name_; }
    /// The rectangle as fractions of the picture: left, top, right, bottom.
    glm::vec4 uv_rect() const;
    /// The pixel at column x, row y of the rectangle (from its top-left); (0, 0, 0, 0) outside.
    glm::u8vec4 pixel(int x, int y) const;

    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.picture_ == b.picture_ && a.rect_ == b.rect_ && a.pivot_ == b.pivot_ &&
               a.broken_ == b.broken_;
    }

  private:
    std::shared_ptr<const Picture> picture_;
    PixelRect rect_;
    glm::vec2 pivot_{0.5f, 0.5f};
    std::string name_;
    bool broken_ = false;
};

} // namespace th
