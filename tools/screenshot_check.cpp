// screenshot_check: tells whether a screenshot of the game shows something: enough distinct
// colours, and something drawn in each corner, where the HUD puts its controls.
//   screenshot_check FILE [--corners LIST | --no-corners] [--min-colours N]
// LIST names the corners to look at, by commas: top-left, top-right, bottom-left, bottom-right.
// Prints one line and exits 0 when the picture passes, 1 when it does not, 2 on bad usage.
#include "platform/backends/desktop/screenshot.h"
#include "platform/ui/picture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr const char* usage = "usage: screenshot_check FILE [--corners "
                              "top-left,top-right,bottom-left,bottom-right | --no-corners] "
                              "[--min-colours N]\n";

/// The corner bits of a comma-separated list; false for a name that is not a corner.
bool parse_corners(const std::string& list, unsigned& out) {
    out = 0;
    std::stringstream in(list);
    std::string name;
    while (std::getline(in, name, ',')) {
        if (name == "top-left")
            out |= th::Screenshot::top_left;
        else if (name == "top-right")
            out |= th::Screenshot::top_right;
        else if (name == "bottom-left")
            out |= th::Screenshot::bottom_left;
        else if (name == "bottom-right")
            out |= th::Screenshot::bottom_right;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string file;
    th::Screenshot::Rules rules;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-corners") {
            rules.corners = 0;
        } else if (a == "--corners" && i + 1 < argc) {
            if (!parse_corners(argv[++i], rules.corners)) {
                std::fprintf(stderr, "%s", usage);
                return 2;
            }
        } else if (a == "--min-colours" && i + 1 < argc) {
            rules.min_colours = std::atoi(argv[++i]);
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const auto picture = th::Picture::load_png(file);
    if (!picture) {
        std::printf("%s: not a readable PNG\n", file.c_str());
        return 1;
    }
    const th::Screenshot::Verdict v = th::Screenshot::check(*picture, rules);
    std::printf("%s: %dx%d, %s: %s\n", file.c_str(), picture->width(), picture->height(),
                v.ok ? "ok" : "blank", v.reason.c_str());
    return v.ok ? 0 : 1;
}
