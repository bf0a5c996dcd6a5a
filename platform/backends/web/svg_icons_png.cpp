// The browser build's icon pictures: the page's libraries have no SVG renderer, so it draws the
// icons scripts/make-icon-pngs.sh rasterised beforehand (data/icons/png/NAME-SIDE.png), the
// smallest side at least as large as the icon is drawn (the largest when it is drawn larger),
// scaled.
#include "platform/backends/desktop/svg_icons.h"

#include "platform/ui/picture.h"

#include <algorithm>
#include <array>

namespace th {

namespace {
constexpr std::array<int, 3> sides = {32, 64, 128};
} // namespace

glm::ivec2 SvgIcons::drawn_size(glm::ivec2 wanted) {
    const int want = std::max(wanted.x, wanted.y);
    for (int s : sides)
        if (s >= want) return {s, s};
    return {sides.back(), sides.back()};
}

std::string SvgIcons::picture(const std::filesystem::path& folder, const std::string& name,
                              glm::ivec2 size, std::string& error) {
    const std::filesystem::path file =
        folder / "png" / (name + "-" + std::to_string(size.x) + ".png");
    const std::shared_ptr<const Picture> picture = Picture::load_png(file.string());
    if (!picture || picture->width() != size.x || picture->height() != size.y) {
        error = file.string() + " cannot be read";
        return {};
    }
    const auto& pixels = picture->pixels();
    return std::string(reinterpret_cast<const char*>(pixels.data()), pixels.size());
}

std::string SvgIcons::rasterise(const std::filesystem::path&, glm::ivec2, std::string& error) {
    error = "the browser build has no SVG renderer: it draws the icons' PNGs";
    return {};
}

} // namespace th
