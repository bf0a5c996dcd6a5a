/*
 * Hands out GL textures of named icons, made on first request and kept by name and pixel size.
 * `get` stamps each texture with the current frame; `end_frame` advances that count and deletes
 * the textures left behind, so it has to run once per drawn frame. The pixels come from
 * `drawn_size` and `picture`.
 */
#include "platform/backends/desktop/svg_icons.h"

#include "platform/core/log.h"

namespace th {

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
    // Settled before the key is built, so requests that come out at one drawn size share a
    // texture.
    size = drawn_size(size);
    const auto key = std::make_tuple(name, size.x, size.y);
    if (auto it = slots_.find(key); it != slots_.end()) {
        it->second.used = frame_;
        return it->second.texture;
    }
    std::string error;
    const std::string rgba = picture(folder_, name, size, error);
    if (rgba.empty()) {
        log_warning("the icon {} cannot be drawn: {}", name, error);
        // Kept by name alone: after one failure no size of this icon is tried again.
        failed_[name] = true;
        return 0;
    }
    Slot slot;
    slot.used = frame_;
    const GlApi& gl = *gl_;
    gl.GenTextures(1, &slot.texture);
    gl.BindTexture(GL_TEXTURE_2D, slot.texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  rgba.data());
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
        // A texture last used in frame 10 stays at frame 130 and goes at 131.
        if (frame_ - it->second.used > keep_frames) {
            gl_->DeleteTextures(1, &it->second.texture);
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace th
