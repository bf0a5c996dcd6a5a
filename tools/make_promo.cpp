// Draws the game's built-in promotion material into a folder (data/promo by default): the list of
// sixteen games of our own with five further ones, their 512 x 512 icon sheet, five interstitial
// pictures, and the promotion site's copy (the same games in the site's own order, with its sheet).
// Each game's tile is an SVG scene written here (its sky, hills, subject and name) that librsvg
// draws.
// Run by scripts/make-promo.sh; the output is committed.
#include "platform/backends/desktop/svg_icons.h"
#include "platform/ui/picture.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>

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
    /// What its tile shows (`motifs`).
    int motif;
};

const Game games[16] = {
    {"com.tarnhollow.ironvale", "Ironvale Siege", 178, 64, 48, 0},
    {"com.tarnhollow.duskrunner", "Dusk Runner", 64, 82, 160, 1},
    {"com.tarnhollow.saltmarsh", "Saltmarsh Rally", 46, 140, 120, 2},
    {"com.tarnhollow.emberfall", "Emberfall Tactics", 210, 120, 40, 3},
    {"com.tarnhollow.frostgate", "Frostgate Sniper", 120, 170, 210, 4},
    {"com.tarnhollow.copperkite", "Copper Kite", 190, 140, 70, 5},
    {"com.tarnhollow.hollowpike", "Hollow Pike", 90, 60, 120, 6},
    {"com.tarnhollow.greywater", "Greywater Convoy", 110, 120, 110, 7},
    {"com.tarnhollow.thornfield", "Thornfield Heist", 140, 40, 80, 8},
    {"com.tarnhollow.skyreach", "Skyreach Pilot", 60, 140, 200, 9},
    {"com.tarnhollow.ravenrock", "Ravenrock Outpost", 50, 50, 60, 10},
    {"com.tarnhollow.amberline", "Amberline Express", 220, 170, 60, 11},
    {"com.tarnhollow.mossbank", "Mossbank Farm Defence", 80, 140, 60, 12},
    {"com.tarnhollow.cinderpeak", "Cinderpeak Climb", 170, 80, 60, 13},
    {"com.tarnhollow.tidewatch", "Tidewatch Harbour", 40, 100, 150, 14},
    {"com.tarnhollow.lanternwood", "Lanternwood Night Raid", 200, 190, 110, 15},
};
const char* further[5] = {"com.tarnhollow.ironvale2", "com.tarnhollow.skyreach.arena",
                          "com.tarnhollow.stormline", "com.tarnhollow.blackwell",
                          "com.tarnhollow.quarryhill"};

/// Each game's subject in silhouette, drawn in a 100 x 100 box standing on its bottom edge.
const char* const motifs[16] = {
    // A keep with battlements under siege, a ladder at its wall.
    "M10 100V45h8v-8h8v8h8v-8h8v8h8V45h0V30h6v-6h6v6h6v-6h6v6h6v70z"
    "M78 100 88 52h3l-10 48z",
    // A runner in full stride.
    "M56 14a8 8 0 1 1 0.1 0zM50 26l-14 8-10 12 4 3 10-10 6-2-6 20-16 16 4 4 18-16 6 12 16 "
    "10 2-5-14-10-4-16 10 8 12-2v-5l-10 1-12-14z",
    // A rally car at speed, dust behind.
    "M14 78h72l6-10-8-8H66l-10-12H34l-12 12H12l-4 10zM28 86a8 8 0 1 0 0.1 0zM72 86a8 8 0 1 0 "
    "0.1 0zM0 74h10v4H0zM2 66h8v3H2z",
    // A tank with its gun raised, a flag beside.
    "M12 88h64l8-12H8zM22 76h44l-4-12H30zM52 66l36-14 1 3-35 15zM20 92a6 6 0 1 0 0.1 0zM38 92a6 6 "
    "0 1 0 0.1 0zM56 92a6 6 0 1 0 0.1 0zM86 100V40h2v60zM88 40h12v8H88z",
    // A scope's circle with its cross hairs over a peak.
    "M0 100 30 60l12 12 18-30 40 58zM50 20a30 30 0 1 0 0.1 0zm0 4a26 26 0 1 1-0.1 0zM49 6h2v28h-2z"
    "M49 56h2v28h-2zM22 49h22v2H22zM56 49h22v2H56z",
    // A kite on its string above a hill.
    "M70 8 86 28 70 52 54 28zM70 52q-20 20-40 48h-2q20-30 41-49zM0 100q40-30 100-10v10z",
    // A soldier with a long pike.
    "M46 30a7 7 0 1 1 0.1 0zM38 40h16l4 30h-6l-2 30h-6l-1-28-2 28h-6l-1-30h-4zM66 4l4 2-22 92-3-1z",
    // Two trucks on a road.
    "M4 80h30V62h10l8 10v8h2v6H4zM24 88a6 6 0 1 0 0.1 0zM44 88a6 6 0 1 0 0.1 0zM52 80h28V62h10l8 "
    "10v8h2v6H52zM70 88a6 6 0 1 0 0.1 0zM90 88a6 6 0 1 0 0.1 0zM0 94h100v6H0z",
    // A masked face with a bag of coins.
    "M40 20a22 22 0 1 1 0.1 0zM24 34h36v8H24zM62 70a18 18 0 1 0 0.1 0zM74 56l6-6 4 4-6 6z",
    // A fighter plane banking.
    "M10 60 60 40l30-4-4 6-26 10 6 20-6 2-12-18-24 10 2 8-5 1-4-10z",
    // A watchtower on stilts.
    "M30 20h40l-6 10H36zM36 30h28v14H36zM38 44h4l6 56h-4zM58 44h4l-6 56h-4zM40 64h20v3H40zM50 4l22 "
    "16H28z",
    // A steam train.
    "M6 84V58h40V46h10v12h12V38h14v12h8v34zM18 90a7 7 0 1 0 0.1 0zM38 90a7 7 0 1 0 0.1 0zM62 90a7 "
    "7 0 1 0 0.1 0zM82 90a7 7 0 1 0 0.1 0zM86 38h8V26h-8z",
    // A barn and a fence.
    "M14 100V58l24-18 24 18v42zM32 100V76h12v24zM62 100V66h30v34zM62 66l15-12 15 12zM0 88h100v3H0z"
    "M0 80h100v3H0z",
    // A climber on a steep peak.
    "M0 100 44 20l10 14 8-8 38 74zM58 46a4 4 0 1 1 0.1 0zM55 50l-4 10 5 2 3-8z",
    // A lighthouse with its beam.
    "M42 100l4-60h12l4 60zM44 34h16v6H44zM46 26h12v8H46zM60 28 100 14v14zM0 96q25-8 50 0t50 0v4H0z",
    // A lantern among trees at night.
    "M10 100 24 40l14 60zM66 100l14-70 14 70zM48 40h8v4h-8zM44 44h16l-2 22H46zM46 66h12v4H46z",
};

/// `c` times `f`, kept a byte, as two hex digits.
std::string hex(int c, float f) {
    char out[3];
    std::snprintf(out, sizeof out, "%02x", std::clamp(static_cast<int>(c * f), 0, 255));
    return out;
}

std::string colour(const Game& g, float f) {
    return "#" + hex(g.r, f) + hex(g.g, f) + hex(g.b, f);
}

/// Game `g`'s tile as an SVG `w` x `h`: a sky in its colours going down to the horizon, a low sun,
/// two ranges of hills, its subject in silhouette, and its name (on an interstitial, a call to
/// play beneath it).
std::string tile_svg(const Game& g, int w, int h, bool interstitial) {
    const float s = static_cast<float>(h) / 100.0f;
    std::string svg = fmt::format(
        "<svg xmlns='http://www.w3.org/2000/svg' width='{0}' height='{1}' viewBox='0 0 {0} {1}'>"
        "<defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'>"
        "<stop offset='0' stop-color='{2}'/><stop offset='0.7' stop-color='{3}'/>"
        "<stop offset='1' stop-color='{4}'/></linearGradient>"
        "<radialGradient id='sun'><stop offset='0' stop-color='#fff6d8'/>"
        "<stop offset='0.35' stop-color='#ffe08a' stop-opacity='0.9'/>"
        "<stop offset='1' stop-color='#ffe08a' stop-opacity='0'/></radialGradient>"
        "<linearGradient id='shade' x1='0' y1='0' x2='0' y2='1'>"
        "<stop offset='0.55' stop-color='#000' stop-opacity='0'/>"
        "<stop offset='1' stop-color='#000' stop-opacity='0.75'/></linearGradient></defs>"
        "<rect width='{0}' height='{1}' fill='url(#sky)'/>"
        "<circle cx='{5}' cy='{6}' r='{7}' fill='url(#sun)'/>",
        w, h, colour(g, 0.35f), colour(g, 1.1f), colour(g, 1.5f), w * 0.72f, h * 0.5f, h * 0.32f);
    // Far and near hills, the far ones hazy in the sky's colour.
    std::string far = fmt::format("M0 {} ", h * 0.66f), near = fmt::format("M0 {} ", h * 0.8f);
    for (int k = 0; k <= 8; ++k) {
        const float x = w * k / 8.0f;
        far += fmt::format("L{} {} ", x, h * (0.62f + 0.06f * std::sin(k * 1.7f + g.r)));
        near += fmt::format("L{} {} ", x, h * (0.78f + 0.05f * std::sin(k * 2.3f + g.g)));
    }
    svg += fmt::format("<path d='{}L{} {}L0 {}Z' fill='{}'/>", far, w, h, h, colour(g, 0.7f));
    svg += fmt::format("<path d='{}L{} {}L0 {}Z' fill='{}'/>", near, w, h, h, colour(g, 0.35f));
    // The subject stands on the ground, large, a little left of the middle on an interstitial.
    const float side = interstitial ? h * 0.62f : h * 0.7f;
    const float x = interstitial ? w * 0.3f - side / 2 : (w - side) / 2;
    const float y = interstitial ? h * 0.86f - side : h * 0.8f - side;
    svg += fmt::format("<path transform='translate({} {}) scale({})' d='{}' fill='#12140f'/>", x, y,
                       side / 100.0f, motifs[g.motif]);
    svg += fmt::format("<rect width='{}' height='{}' fill='url(#shade)'/>", w, h);
    const std::string name = g.name;
    if (interstitial) {
        svg += fmt::format("<text x='{0}' y='{1}' font-family='Bebas Neue' font-weight='bold' "
                           "font-size='{2}' fill='#000' "
                           "fill-opacity='0.5' text-anchor='middle'>{3}</text>"
                           "<text x='{4}' y='{5}' font-family='Bebas Neue' font-weight='bold' "
                           "font-size='{2}' fill='#f4eedc' "
                           "text-anchor='middle'>{3}</text>",
                           w * 0.68f + 3, h * 0.4f + 3, 13 * s, name, w * 0.68f, h * 0.4f);
        svg += fmt::format(
            "<rect x='{}' y='{}' width='{}' height='{}' rx='{}' fill='#d6a83a' stroke='#f7d67a' "
            "stroke-width='{}'/><text x='{}' y='{}' font-family='Bebas Neue' font-weight='bold' "
            "font-size='{}' "
            "fill='#161b12' text-anchor='middle'>PLAY FREE</text>",
            w * 0.68f - 28 * s, h * 0.52f, 56 * s, 14 * s, 3 * s, 0.6f * s, w * 0.68f,
            h * 0.52f + 11 * s, 11 * s);
    } else {
        // A band along the foot with the name's first word, as a store's tile shows it.
        const std::string word = name.substr(0, name.find(' '));
        svg += fmt::format(
            "<text x='{0}' y='{1}' font-family='Bebas Neue' font-weight='bold' font-size='{2}' "
            "fill='#f4eedc' "
            "text-anchor='middle' stroke='#000' stroke-opacity='0.45' stroke-width='{3}' "
            "paint-order='stroke'>{4}</text>",
            w / 2.0f, h * 0.95f, 17 * s, 1.2f * s, word);
    }
    // A thin frame, lit along its top.
    svg +=
        fmt::format("<rect x='{0}' y='{0}' width='{1}' height='{2}' fill='none' stroke='#0b0d0a' "
                    "stroke-width='{3}'/>",
                    s, w - 2 * s, h - 2 * s, 2 * s);
    return svg + "</svg>";
}

/// Game `g`'s tile drawn `w` x `h` by librsvg, as RGBA rows from the top; empty when it fails.
std::vector<uint8_t> draw_tile(const Game& g, int w, int h, bool interstitial,
                               const std::filesystem::path& scratch) {
    const std::filesystem::path file = scratch / "tile.svg";
    {
        std::ofstream out(file, std::ios::binary);
        out << tile_svg(g, w, h, interstitial);
    }
    std::string error;
    const std::string rgba = th::SvgIcons::rasterise(file, {w, h}, error);
    if (rgba.empty()) std::fprintf(stderr, "make_promo: %s: %s\n", g.name, error.c_str());
    std::vector<uint8_t> px(rgba.begin(), rgba.end());
    // The sheet is a JPEG: no alpha.
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    return px;
}

/// Copies `tile` (`side` square) into the cell at (cx, cy) of `px`, `w` wide.
void put_tile(std::vector<uint8_t>& px, int w, int cx, int cy, int side,
              const std::vector<uint8_t>& tile) {
    for (int y = 0; y < side && !tile.empty(); ++y)
        std::copy_n(&tile[static_cast<size_t>(y) * side * 4], static_cast<size_t>(side) * 4,
                    &px[(static_cast<size_t>(cy + y) * w + cx) * 4]);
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
               const int (&order)[16], const std::filesystem::path& scratch) {
    std::string text;
    std::vector<uint8_t> px(512 * 512 * 4);
    for (int n = 0; n < 16; ++n) {
        const Game& g = games[order[n]];
        text += std::string(g.id) + "," + g.name + ",\n";
        put_tile(px, 512, (n % 4) * 128, (n / 4) * 128, 128,
                 draw_tile(g, 128, 128, false, scratch));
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
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("make_promo." + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    bool ok = write_set(out / "games.txt", out / "icons.jpg", built_in, scratch) &&
              write_set(out / "site" / "compaign.html", out / "site" / "ads.jpg", site, scratch);
    // The five interstitial pictures, one for each further game: its scene, name and a call to
    // play.
    for (int r = 1; r <= 5 && ok; ++r) {
        const int w = 960, h = 540;
        const Game& g = games[(r * 3) % 16];
        std::vector<uint8_t> px = draw_tile(g, w, h, true, scratch);
        ok = !px.empty() && write(out / "inst" / (std::to_string(r) + ".jpg"),
                                  th::Picture::make(w, h, std::move(px), "inst")->encode_jpeg(88));
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    if (!ok) {
        std::fprintf(stderr, "make_promo: cannot write into %s\n", out.string().c_str());
        return 1;
    }
    std::printf("promotion material written to %s\n", out.string().c_str());
    return 0;
}
