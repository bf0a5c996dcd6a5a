/*
 * Cuts sprites out of shared pictures and reads them back as pixels or texture fractions. `whole`
 * goes through `cut`, so a sprite that holds a picture has passed the bounds check there, and the
 * readers need only test for a missing picture.
 */
#include "platform/ui/sprite.h"

#include "platform/core/log.h"

namespace th {

Sprite Sprite::cut(std::shared_ptr<const Picture> picture, PixelRect rect, glm::vec2 pivot,
                   std::string name) {
    Sprite s;
    s.name_ = std::move(name);
    if (!picture) {
        log_error("sprite '{}': it has no picture; the sprite is empty", s.name_);
        s.broken_ = true;
        return s;
    }
    // Compared in 64 bits so that a huge rectangle cannot wrap around into the picture.
    const int64_t right = int64_t{rect.x} + rect.width, bottom = int64_t{rect.y} + rect.height;
    // The far edges may touch the picture's: in a picture 64 wide, x 48 with width 16 ends at 64
    // and fits, width 17 does not.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        right > picture->width() || bottom > picture->height()) {
        log_error("sprite '{}': rectangle at ({}, {}) of {}x{} lies outside its picture '{}' of "
                  "{}x{}; the sprite is empty",
                  s.name_, rect.x, rect.y, rect.width, rect.height, picture->name(),
                  picture->width(), picture->height());
        s.broken_ = true;
        return s;
    }
    s.picture_ = std::move(picture);
    s.rect_ = rect;
    s.pivot_ = pivot;
    return s;
}

Sprite Sprite::whole(std::shared_ptr<const Picture> picture, std::string name) {
    if (!picture) return cut(nullptr, {}, {0.5f, 0.5f}, std::move(name));
    // Read before the move below, which leaves `picture` null.
    const PixelRect r{0, 0, picture->width(), picture->height()};
    return cut(std::move(picture), r, {0.5f, 0.5f}, std::move(name));
}

glm::vec4 Sprite::uv_rect() const {
    if (!picture_) return glm::vec4(0.0f);
    const float w = static_cast<float>(picture_->width()),
                h = static_cast<float>(picture_->height());
    return {rect_.x / w, rect_.y / h, (rect_.x + rect_.width) / w, (rect_.y + rect_.height) / h};
}

glm::u8vec4 Sprite::pixel(int x, int y) const {
    // The bounds are the rectangle's, not the picture's, so a read past its edge never returns a
    // neighbouring sprite's pixels.
    if (!picture_ || x < 0 || y < 0 || x >= rect_.width || y >= rect_.height) return glm::u8vec4(0);
    return picture_->pixel(rect_.x + x, rect_.y + y);
}

} // namespace th
