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
    const int port = std::atoi(argv[2]);
    std::printf("promotion site on http://127.0.0.1:%d/ serving %s\n", port, argv[1]);
    std::fflush(stdout);
    if (!server.listen("127.0.0.1", port)) {
        std::fprintf(stderr, "promo_site: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    return 0;
}
