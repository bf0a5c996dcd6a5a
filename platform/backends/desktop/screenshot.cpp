/*
 * Turns the frame in GL's back buffer into a picture, writes pictures as PNG and judges whether
 * one shows anything. The functions share no state: `capture` makes the picture, which can then go
 * to `write_png`, to `check` or to both. `capture` reads the current context, so it has to run
 * after drawing and before the buffers are swapped. `check` counts distinct colours first and then
 * looks for sharp edges in the chosen corners.
 */
#include "platform/backends/desktop/screenshot.h"

#include "platform/backends/desktop/gl_api.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace th {

namespace {

// Folds a pixel into one number the colour set can hash, red in the lowest byte: (1, 2, 3, 255)
// becomes 0xFF030201. Alpha is part of the key.
uint32_t packed(glm::u8vec4 p) {
    return static_cast<uint32_t>(p.r) | static_cast<uint32_t>(p.g) << 8 |
           static_cast<uint32_t>(p.b) << 16 | static_cast<uint32_t>(p.a) << 24;
}

} // namespace

std::shared_ptr<const Picture> Screenshot::capture(const GlApi& gl, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return nullptr;
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> bottom_up(row * static_cast<size_t>(size.y));
    // With an alignment of 1 GL puts no padding between rows, which the `row` arithmetic below
    // counts on.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.Finish();
    gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<uint8_t> rgba(bottom_up.size());
    // GL's first row is the bottom one, a picture's the top one: at height 3, row 0 is copied from
    // row 2.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row],
                    &bottom_up[static_cast<size_t>(size.y - 1 - y) * row], row);
    // The back buffer's alpha is whatever blending left there; kept, it would make parts of the
    // PNG see-through.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return Picture::make(size.x, size.y, std::move(rgba), "screenshot");
}

bool Screenshot::write_png(const Picture& picture, const std::string& path, std::string& error) {
    const std::vector<uint8_t> png = picture.encode_png();
    if (png.empty()) {
        error = "the picture could not be encoded";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = fmt::format("{} cannot be written: {}", path, std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing flushes buffered bytes, so a full disk may show up only here. The file is closed
    // after a short write too.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = fmt::format("{} could not be written in full", path);
        return false;
    }
    return true;
}

Screenshot::Verdict Screenshot::check(const Picture& picture, const Rules& rules) {
    Verdict v;
    const int w = picture.width(), h = picture.height();
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            colours.insert(packed(picture.pixel(x, y)));
    v.colours = static_cast<int>(colours.size());
    if (v.colours < rules.min_colours) {
        v.reason =
            fmt::format("only {} distinct colours (at least {} wanted): the picture is blank",
                        v.colours, rules.min_colours);
        return v;
    }
    if (rules.corners) {
        // At least one pixel, so tiny pictures still have corners; 1280x720 gives corners of
        // 256x144.
        const int cw = std::max(1, w / 5), ch = std::max(1, h / 5);
        const struct {
            Corner corner;
            const char* name;
            int x0, y0;
        } corners[4] = {{top_left, "top left", 0, 0},
                        {top_right, "top right", w - cw, 0},
                        {bottom_left, "bottom left", 0, h - ch},
                        {bottom_right, "bottom right", w - cw, h - ch}};
        const auto step = [&](int x0, int y0, int x1, int y1) {
            const glm::ivec4 a(picture.pixel(x0, y0)), b(picture.pixel(x1, y1));
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        };
        for (const auto& c : corners) {
            if (!(rules.corners & c.corner)) continue;
            int edges = 0;
            for (int y = c.y0; y < c.y0 + ch; ++y)
                for (int x = c.x0; x < c.x0 + cw; ++x) {
                    // The neighbour may lie outside the corner but not outside the picture. A
                    // pixel with a sharp step both ways counts once.
                    const int right = x + 1 < w ? step(x, y, x + 1, y) : 0;
                    const int below = y + 1 < h ? step(x, y, x, y + 1) : 0;
                    if (std::max(right, below) >= rules.edge_step) ++edges;
                }
            const float share = static_cast<float>(edges) / static_cast<float>(cw * ch);
            // With the default share of 0.003, a 256x144 corner (36864 pixels) needs 111 edge
            // pixels.
            if (share < rules.corner_share) {
                v.reason = fmt::format(
                    "the {} corner is empty: {:.2f}% of it is on a sharp edge ({:.2f}% wanted)",
                    c.name, share * 100.0f, rules.corner_share * 100.0f);
                return v;
            }
        }
    }
    v.ok = true;
    v.reason = fmt::format("{} distinct colours{}", v.colours,
                           rules.corners == all_corners ? ", something in every corner"
                           : rules.corners              ? ", something in the corners looked at"
                                                        : "");
    return v;
}

} // namespace th
