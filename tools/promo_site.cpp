// A promotion site on this machine: serves a folder laid out as the game fetches it
// (<id>/compaign.html, <id>/ads.jpg, inst/1.jpg .. inst/5.jpg) on 127.0.0.1. Started by
// scripts/promo-site.sh.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: promo_site FOLDER PORT\n");
        return 2;
    }
    httplib::Server server;
    if (!server.set_mount_point("/", argv[1])) {
        std::fprintf(stderr, "promo_site: %s is not a folder\n", argv[1]);
        return 1;
    }
    // Port 0 takes a free port; the line below names the one bound, so a caller can read it.
    const int asked = std::atoi(argv[2]);
    const int port = asked == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", asked) ? asked : -1);
    if (port <= 0) {
        std::fprintf(stderr, "promo_site: cannot listen on 127.0.0.1:%d\n", asked);
        return 1;
    }
    std::printf("promotion site on http://127.0.0.1:%d/ serving %s\n", port, argv[1]);
    std::fflush(stdout);
    if (!server.listen_after_bind()) {
        std::fprintf(stderr, "promo_site: stopped listening on 127.0.0.1:%d\n", port);
        return 1;
    }
    return 0;
}
