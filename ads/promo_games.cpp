/*
 * Assembles the parallel icon, name and link lists of promoted games and draws slots from them.
 * build() comes first because it resets the lists; take_downloaded() then overwrites single slots.
 * Slot 0 stays empty, which lets draw_not_own() return 0 for "none found".
 */
#include "ads/promo_games.h"

#include "ads/campaign_list.h"
#include "ads/get_data_from_server.h"
#include "ads/icon_sheet.h"
#include "ads/store_link.h"

#include <random>

namespace th {

void promo_games::build(const std::string& text, const std::shared_ptr<const Picture>& sheet,
                        std::vector<Sprite>& images, std::vector<std::string>& names,
                        std::vector<std::string>& links) {
    images.assign(17, {});
    names.assign(17, {});
    links.assign(17, {});
    const campaign_list list = campaign_list::parse(text);
    for (int j = 1; j <= list.pairs; ++j) {
        names[j] = list.names[j];
        links[j] = list.links[j];
    }
    const auto icons = icon_sheet::slice(sheet);
    for (int n = 1; n <= 16; ++n)
        images[n] = icons[n];
}

void promo_games::take_downloaded(const Get_Data_From_Server& server, std::vector<Sprite>& images,
                                  std::vector<std::string>& names,
                                  std::vector<std::string>& links) {
    if (server.native_images.size() < 17) return;
    for (int n = 1; n <= 16; ++n) {
        // The icon decides for the whole slot, so a game's icon is never paired with another
        // game's link or name.
        if (server.native_images[n].empty()) continue;
        images[n] = server.native_images[n];
        links[n] = server.native_links[n];
        names[n] = server.native_names[n];
    }
}

namespace {
std::mt19937& generator() {
    // Starts from a fixed seed, so draws repeat from run to run unless seed() is called.
    static std::mt19937 g(20261224u);
    return g;
}
} // namespace

void promo_games::seed(uint32_t value) {
    generator().seed(value);
}

int promo_games::draw(int from, int to) {
    // An empty range yields `from`, as in draw(5, 5) giving 5; the distribution below needs its
    // lower bound not above its upper one.
    if (to <= from) return from;
    return std::uniform_int_distribution<int>(from, to - 1)(generator());
}

int promo_games::draw_not_own(const std::vector<std::string>& links, int from, int to) {
    const std::string own = store_link::own();
    for (int tries = 0; tries < 100; ++tries) {
        const int r = draw(from, to);
        // The size test comes first so that a slot beyond the list is accepted without being read.
        if (r >= static_cast<int>(links.size()) || links[r] != own) return r;
    }
    return 0;
}

} // namespace th
