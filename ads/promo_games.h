#pragma once
// The game list a banner or icon tile offers: the built-in list and sheet read by the campaign
// file's rules, then every slot the download filled taken from the downloader instead.
#include "platform/ui/picture.h"
#include "platform/ui/sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace th {

class Get_Data_From_Server;

class promo_games {
  public:
    /// Fills slots 1 to 16 of the three lists (sized 17) from the built-in text and sheet.
    static void build(const std::string& text, const std::shared_ptr<const Picture>& sheet,
                      std::vector<Sprite>& images, std::vector<std::string>& names,
                      std::vector<std::string>& links);
    /// Takes icon, link and name of every slot 1 to 16 where `server` holds a downloaded icon.
    static void take_downloaded(const Get_Data_From_Server& server, std::vector<Sprite>& images,
                                std::vector<std::string>& names, std::vector<std::string>& links);
    /// A slot drawn from `from` to `to` - 1. The promotion surfaces draw from a generator of their
    /// own: which game a tile shows must not change the enemies' draws of a seeded run.
    static int draw(int from, int to);
    /// Seeds that generator (with the game's seed, at start).
    static void seed(uint32_t value);
    /// A slot from `from` to `to` - 1 whose link is not the running game's own, or 0 when a
    /// hundred draws found none (every slot is the game itself).
    static int draw_not_own(const std::vector<std::string>& links, int from, int to);
};

} // namespace th
