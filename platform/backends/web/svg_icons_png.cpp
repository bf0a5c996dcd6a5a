// The browser build's SvgIcons: the page's libraries have no SVG renderer, so it draws the icons
// scripts/make-icon-pngs.sh rasterised beforehand (data/icons/png/NAME-SIDE.png), the smallest
// side at least as large as the icon is drawn (the largest when it is drawn larger), scaled.
#include "platform/backends/desktop/svg_icons.h"

#include "platform/core/log.h"
#include "platform/ui/picture.h"

#include <algorithm>
#include <array>

namespace th {

namespace {
constexpr std::array<int, 3> sides = {32, 64, 128};
} // namespace

SvgIcons::~SvgIcons() {
    if (gl_)
        for (auto& [key, slot] : slots_)
            gl_->DeleteTextures(1, &slot.texture);
}

void SvgIcons::init(const GlApi& gl, std::filesystem::path folder) {
    gl_ = &gl;
    folder_ = std::move(folder);
}

GLuint SvgIcons::get(const std::string& name, glm::ivec2 size) {
    if (!gl_ || name.empty() || failed_.count(name)) return 0;
    const int want = std::max(size.x, size.y);
    int side = sides.back();
    for (int s : sides)
        if (s >= want) {
            side = s;
            break;
        }
    const auto key = std::make_tuple(name, side, side);
    if (auto it = slots_.find(key); it != slots_.end()) {
        it->second.used = frame_;
        return it->second.texture;
    }
    const std::filesystem::path file =
        folder_ / "png" / (name + "-" + std::to_string(side) + ".png");
    const std::shared_ptr<const Picture> picture = Picture::load_png(file.string());
    if (!picture) {
        log_warning("the icon {} cannot be drawn: {} cannot be read", name, file.string());
        failed_[name] = true;
        return 0;
    }
    Slot slot;
    slot.used = frame_;
    const GlApi& gl = *gl_;
    gl.GenTextures(1, &slot.texture);
    gl.BindTexture(GL_TEXTURE_2D, slot.texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width(), picture->height(), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, picture->pixels().data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    slots_[key] = slot;
    return slot.texture;
}

void SvgIcons::end_frame() {
    ++frame_;
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (frame_ - it->second.used > keep_frames) {
            gl_->DeleteTextures(1, &it->second.texture);
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }
}

std::string SvgIcons::rasterise(const std::filesystem::path&, glm::ivec2, std::string& error) {
    error = "the browser build has no SVG renderer: it draws the icons' PNGs";
    return {};
}

} // namespace th
