// screenshot_check: tells whether a screenshot of the game shows something: enough distinct
// colours, and something drawn in each corner, where the HUD and the menus put their controls.
//   screenshot_check FILE [--no-corners] [--min-colours N]
// Prints one line and exits 0 when the picture passes, 1 when it does not, 2 on bad usage.
#include "platform/backends/desktop/screenshot.h"
#include "platform/ui/picture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    std::string file;
    th::Screenshot::Rules rules;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-corners") {
            rules.corners = false;
        } else if (a == "--min-colours" && i + 1 < argc) {
            rules.min_colours = std::atoi(argv[++i]);
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fprintf(stderr, "usage: screenshot_check FILE [--no-corners] [--min-colours N]\n");
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: screenshot_check FILE [--no-corners] [--min-colours N]\n");
        return 2;
    }
    const auto picture = th::Picture::load_png(file);
    if (!picture) {
        std::printf("%s: not a readable PNG\n", file.c_str());
        return 1;
    }
    const th::Screenshot::Verdict v = th::Screenshot::check(*picture, rules);
    std::printf("%s: %dx%d, %s: %s\n", file.c_str(), picture->width(), picture->height(), v.ok ? "ok" : "blank",
                v.reason.c_str());
    return v.ok ? 0 : 1;
}
