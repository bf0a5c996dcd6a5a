// Draws the game's built-in promotion material into a folder (data/promo by default): the list of
// sixteen games of our own with five further ones, their 512 x 512 icon sheet, five interstitial
// pictures, and the promotion site's copy (the same games in the site's own order, with its sheet).
// Run by scripts/make-promo.sh; the output is committed.
#include "platform/ui/picture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Game {
    const char* id;
    const char* name;
    uint8_t r, g, b;
    int shape; // 0 circle, 1 diamond, 2 stripes, 3 ring
};

const Game games[16] = {
    {"com.tarnhollow.ironvale", "Ironvale Siege", 178, 64, 48, 0},
    {"com.tarnhollow.duskrunner", "Dusk Runner", 64, 82, 160, 1},
    {"com.tarnhollow.saltmarsh", "Saltmarsh Rally", 46, 140, 120, 2},
    {"com.tarnhollow.emberfall", "Emberfall Tactics", 210, 120, 40, 3},
    {"com.tarnhollow.frostgate", "Frostgate Sniper", 120, 170, 210, 0},
    {"com.tarnhollow.copperkite", "Copper Kite", 190, 140, 70, 1},
    {"com.tarnhollow.hollowpike", "Hollow Pike", 90, 60, 120, 2},
    {"com.tarnhollow.greywater", "Greywater Convoy", 110, 120, 110, 3},
    {"com.tarnhollow.thornfield", "Thornfield Heist", 140, 40, 80, 0},
    {"com.tarnhollow.skyreach", "Skyreach Pilot", 60, 140, 200, 1},
    {"com.tarnhollow.ravenrock", "Ravenrock Outpost", 50, 50, 60, 2},
    {"com.tarnhollow.amberline", "Amberline Express", 220, 170, 60, 3},
    {"com.tarnhollow.mossbank", "Mossbank Farm Defence", 80, 140, 60, 0},
    {"com.tarnhollow.cinderpeak", "Cinderpeak Climb", 170, 80, 60, 1},
    {"com.tarnhollow.tidewatch", "Tidewatch Harbour", 40, 100, 150, 2},
    {"com.tarnhollow.lanternwood", "Lanternwood Night Raid", 200, 190, 110, 3},
};
const char* further[5] = {"com.tarnhollow.ironvale2", "com.tarnhollow.skyreach.arena",
                          "com.tarnhollow.stormline", "com.tarnhollow.blackwell",
                          "com.tarnhollow.quarryhill"};

void put(std::vector<uint8_t>& px, int w, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

// One icon into the cell at (cx, cy) of `px` (w wide), `size` pixels square.
void draw_icon(std::vector<uint8_t>& px, int w, int cx, int cy, int size, const Game& g) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size - 0.5f, v = (y + 0.5f) / size - 0.5f;
            const float shade = 1.0f - 0.5f * (v + 0.5f);
            uint8_t r = static_cast<uint8_t>(g.r * shade), gg = static_cast<uint8_t>(g.g * shade),
                    b = static_cast<uint8_t>(g.b * shade);
            bool mark = false;
            const float d = std::sqrt(u * u + v * v);
            switch (g.shape) {
            case 0:
                mark = d < 0.28f;
                break;
            case 1:
                mark = std::fabs(u) + std::fabs(v) < 0.32f;
                break;
            case 2:
                mark = std::fabs(v) < 0.3f && static_cast<int>((u + 1.0f) * 8) % 2 == 0;
                break;
            default:
                mark = d > 0.2f && d < 0.32f;
                break;
            }
            if (std::fabs(u) > 0.46f || std::fabs(v) > 0.46f)
                r = gg = b = 20; // the tile's frame
            else if (mark)
                r = gg = b = 240;
            put(px, w, cx + x, cy + y, r, gg, b);
        }
}

bool write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The list and sheet with the games in `order` (indices into `games`).
bool write_set(const std::filesystem::path& list, const std::filesystem::path& sheet,
               const int (&order)[16]) {
    std::string text;
    std::vector<uint8_t> px(512 * 512 * 4);
    for (int n = 0; n < 16; ++n) {
        const Game& g = games[order[n]];
        text += std::string(g.id) + "," + g.name + ",\n";
        draw_icon(px, 512, (n % 4) * 128, (n / 4) * 128, 128, g);
    }
    for (int k = 0; k < 5; ++k)
        text += std::string(further[k]) + (k < 4 ? ",\n" : "\n");
    auto picture = th::Picture::make(512, 512, std::move(px), "icons");
    return write_text(list, text) && write(sheet, picture->encode_jpeg(92));
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "data/promo";
    std::filesystem::create_directories(out / "inst");
    std::filesystem::create_directories(out / "site");
    const int built_in[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // The site lists the same games, newest first: the second half of the list leads.
    const int site[16] = {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
    bool ok = write_set(out / "games.txt", out / "icons.jpg", built_in) &&
              write_set(out / "site" / "compaign.html", out / "site" / "ads.jpg", site);
    // The five interstitial pictures, one for each further game: a landscape of its colours.
    for (int r = 1; r <= 5 && ok; ++r) {
        const int w = 960, h = 540;
        const Game& g = games[(r * 3) % 16];
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float t = static_cast<float>(y) / h;
                const float hill =
                    0.62f + 0.08f * std::sin(x * 0.012f + r) + 0.04f * std::sin(x * 0.031f);
                if (t < hill)
                    put(px, w, x, y, static_cast<uint8_t>(30 + t * g.r * 0.8f),
                        static_cast<uint8_t>(40 + t * g.g * 0.8f),
                        static_cast<uint8_t>(80 + t * g.b * 0.6f));
                else
                    put(px, w, x, y, static_cast<uint8_t>(g.r * 0.35f),
                        static_cast<uint8_t>(g.g * 0.35f), static_cast<uint8_t>(g.b * 0.35f));
            }
        draw_icon(px, w, w / 2 - 128, h / 2 - 160, 256, g);
        ok = write(out / "inst" / (std::to_string(r) + ".jpg"),
                   th::Picture::make(w, h, std::move(px), "inst")->encode_jpeg(88));
    }
    if (!ok) {
        std::fprintf(stderr, "make_promo: cannot write into %s\n", out.string().c_str());
        return 1;
    }
    std::printf("promotion material written to %s\n", out.string().c_str());
    return 0;
}
