#pragma once
// The game's icons as textures: the SVG pictures the game draws for itself (data/icons/NAME.svg),
// rasterised by librsvg at the size they take on the screen, so they stay crisp at any window
// size; kept while they are used, like the text cache's entries. The cache is one for every
// build; how a picture is made is the build's own (svg_icons_rsvg.cpp in the window; the browser,
// without librsvg, reads the PNGs made beforehand: platform/backends/web/svg_icons_png.cpp).
#include "platform/backends/desktop/gl_api.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace th {

class SvgIcons {
  public:
    static constexpr int64_t keep_frames = 120;

    SvgIcons() = default;
    ~SvgIcons();
    SvgIcons(const SvgIcons&) = delete;
    SvgIcons& operator=(const SvgIcons&) = delete;

    /// Reads the icons from `folder` as they are asked for.
    void init(const GlApi& gl, std::filesystem::path folder);
    /// The texture of icon `name` drawn `size` pixels large (0 when the icon cannot be read:
    /// that is logged once).
    GLuint get(const std::string& name, glm::ivec2 size);
    /// Drops the textures not asked for in the last `keep_frames` frames.
    void end_frame();

    /// The icon `name` drawn `size` pixels large as straight RGBA rows from the top; empty when
    /// the file is missing or no picture; `error` says why.
    static std::string rasterise(const std::filesystem::path& file, glm::ivec2 size,
                                 std::string& error);

  private:
    /// The size the picture of an icon drawn `wanted` pixels large is made at.
    static glm::ivec2 drawn_size(glm::ivec2 wanted);
    /// The picture of icon `name` in `folder`, `size` pixels large (a size from `drawn_size`), as
    /// straight RGBA rows from the top; empty, with `error`, when it cannot be made.
    static std::string picture(const std::filesystem::path& folder, const std::string& name,
                               glm::ivec2 size, std::string& error);

    struct Slot {
        GLuint texture = 0;
        int64_t used = 0;
    };
    const GlApi* gl_ = nullptr;
    std::filesystem::path folder_;
    std::map<std::tuple<std::string, int, int>, Slot> slots_;
    std::map<std::string, bool> failed_;
    int64_t frame_ = 0;
};

} // namespace th
