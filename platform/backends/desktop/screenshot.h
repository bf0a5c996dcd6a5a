#pragma once
// Screenshots of the window: the frame just drawn read back as a picture, written as PNG, and a
// check that a picture shows something (for CI, which cannot look at it).
#include "platform/ui/picture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace th {

class GlApi;

class Screenshot {
  public:
    /// The frame drawn so far in the current context's back buffer, `size` pixels, top row
    /// first, opaque.
    static std::shared_ptr<const Picture> capture(const GlApi& gl, glm::ivec2 size);
    /// Writes `picture` to `path` as PNG; false, with `error`, when the file cannot be written.
    static bool write_png(const Picture& picture, const std::string& path, std::string& error);

    /// The corners of a picture, as bits of `Rules::corners`.
    enum Corner : unsigned {
        top_left = 1,
        top_right = 2,
        bottom_left = 4,
        bottom_right = 8,
        all_corners = 15
    };

    struct Rules {
        /// Fewer distinct colours than this is a blank (or nearly blank) picture.
        int min_colours = 64;
        /// Each corner (a fifth of the width and of the height) must hold something drawn with
        /// sharp edges, as UI elements and text are (a sky's gradient or a flat fill has none):
        /// at least `corner_share` of its pixels differ from a neighbour by `edge_step` or more
        /// (red, green and blue differences added up). Only the corners set here are looked at.
        unsigned corners = all_corners;
        float corner_share = 0.003f;
        int edge_step = 96;
    };
    struct Verdict {
        bool ok = false;
        /// Distinct colours in the picture.
        int colours = 0;
        /// What failed, or a summary when nothing did.
        std::string reason;
    };
    /// Checks `picture` against `rules`.
    static Verdict check(const Picture& picture, const Rules& rules);
};

} // namespace th
