// The browser build's SvgIcons: the window rasterises its SVG icons with librsvg, which the page's
// libraries do not include yet; here no icon is drawn (told once per icon) and the UI shows what
// it shows without one.
#include "platform/backends/desktop/svg_icons.h"

#include "platform/core/log.h"

namespace th {

SvgIcons::~SvgIcons() = default;

void SvgIcons::init(const GlApi& gl, std::filesystem::path folder) {
    gl_ = &gl;
    folder_ = std::move(folder);
}

GLuint SvgIcons::get(const std::string& name, glm::ivec2) {
    if (!failed_.emplace(name, true).second) return 0;
    log_warning("icon {} is not drawn: the browser build has no SVG rasteriser", name);
    return 0;
}

void SvgIcons::end_frame() {
    ++frame_;
}

std::string SvgIcons::rasterise(const std::filesystem::path&, glm::ivec2, std::string& error) {
    error = "the browser build has no SVG rasteriser";
    return {};
}

} // namespace th
