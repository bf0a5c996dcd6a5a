// The shop tables, as any text a changed data/shop.toml may hold: read by the loader the menus and
// the level use, refused with a reason or accepted whole with every number usable.
#include "quiet.h"
#include "scenes/shop_data.h"
#include "scratch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool finite(const th::WeaponSettings& s) {
    for (const float v : {s.fireRate, s.reloadTime, s.damage, s.range, s.spreadDegrees,
                          s.recoilDegrees, s.zoomFieldOfView})
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    static const std::filesystem::path file = th::fuzz::scratch_folder() / "shop.toml";
    th::fuzz::write_file(file, data, size);
    std::string error;
    const auto shop = th::load_shop_data(file, error);
    if (!shop) {
        // A refused table always says why.
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (shop->weapons.size() < 2 || shop->upgrades.size() != 3 || shop->coin_packs.size() != 5 ||
        !std::isfinite(shop->gift_time))
        __builtin_trap();
    for (size_t i = 0; i < shop->weapons.size(); ++i)
        if (shop->weapons[i].number != static_cast<int>(i) + 1 || !finite(shop->weapons[i].stats) ||
            shop->weapon(shop->weapons[i].number) != &shop->weapons[i])
            __builtin_trap();
    for (const th::UpgradeTrack& u : shop->upgrades)
        if (u.prices.size() < static_cast<size_t>(u.final_value) + 1) __builtin_trap();
    return 0;
}
