/*
 * Makes an icon's pixels from its SVG file with librsvg and Cairo. `picture` builds the path, and
 * `rasterise` draws the document into a Cairo surface and repacks it as RGBA bytes without row
 * padding. An empty string means failure; a size of zero or less gives one without touching
 * `error`.
 */
#include "platform/backends/desktop/svg_icons.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>

namespace th {

glm::ivec2 SvgIcons::drawn_size(glm::ivec2 wanted) {
    // Each axis is held on its own: 0 by 2000 becomes 1 by 1024.
    return glm::clamp(wanted, glm::ivec2(1), glm::ivec2(1024));
}

std::string SvgIcons::picture(const std::filesystem::path& folder, const std::string& name,
                              glm::ivec2 size, std::string& error) {
    return rasterise(folder / (name + ".svg"), size, error);
}

std::string SvgIcons::rasterise(const std::filesystem::path& file, glm::ivec2 size,
                                std::string& error) {
    if (size.x <= 0 || size.y <= 0) return {};
    GError* problem = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(file.c_str(), &problem);
    if (!svg) {
        error = problem ? problem->message : "cannot be read";
        if (problem) g_error_free(problem);
        return {};
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(size.x),
                                 static_cast<double>(size.y)};
    const bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &problem);
    if (!drawn) {
        error = problem ? problem->message : "cannot be drawn";
        if (problem) g_error_free(problem);
    }
    // Cairo may still hold drawing back, so it is flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    std::string rgba;
    if (drawn) {
        rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Surface rows may be padded: the source steps by stride, the output by width times 4.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                // Cairo keeps premultiplied BGRA in native order; textures take straight RGBA.
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                const uint32_t a = p >> 24;
                auto straight = [a](uint32_t c) {
                    // Divides the alpha back out, rounding to nearest: colour 64 at alpha 128
                    // gives (16320 + 64) / 128 = 128. Alpha 0 gives 0 instead of dividing by it.
                    return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0;
                };
                char* out = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size.x) +
                                   static_cast<size_t>(x)) *
                                  4];
                out[0] = static_cast<char>(straight((p >> 16) & 0xFF));
                out[1] = static_cast<char>(straight((p >> 8) & 0xFF));
                out[2] = static_cast<char>(straight(p & 0xFF));
                out[3] = static_cast<char>(a);
            }
    }
    // Reached whether or not the drawing worked, so both ways release all three objects.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(svg);
    return rgba;
}

} // namespace th
