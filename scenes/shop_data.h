#pragma once
// The shop tables a designer edits (data/shop.toml): the weapons with their names, prices and
// base numbers, the upgrade price lists of each stat, the item store's packs and the coin packs.
// Read when the main menu and the level are assembled.
#include "platform/kit/player_rig.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

struct ShopWeapon {
    int number = 0;
    std::string name;
    /// Price in coins (weapon 1 is owned from the start and never sold).
    int price = 0;
    /// Base numbers before upgrades; `stats.name` is the weapon's kind ("pistol", "rifle",
    /// "sniper"...), which names its object in the level and chooses its shot ("<kind>_shot").
    WeaponSettings stats;
};

struct UpgradeTrack {
    /// "clipsize", "damage" or "zoom".
    std::string stat;
    /// Shown on the cards and the upgrade panel.
    std::string label;
    int final_value = 0;
    /// Entry k: the price of raising the stat to level k.
    std::vector<int> prices;
};

struct StorePack {
    /// "medic", "air_strike" or "armour".
    std::string item;
    int count = 0;
    int price = 0;
};

struct CoinPack {
    int coins = 0;
    /// The price shown, as the outside store words it.
    std::string price;
};

/// The packs of one of the two classic stores, drawn in immediate mode ("store", "store1"):
/// pack i gives medic_packs[i] kits for medic_prices[i] coins, air strikes likewise.
struct ClassicStoreTable {
    std::string name;
    std::vector<int> medic_packs;
    std::vector<int> medic_prices;
    std::vector<int> air_strike_packs;
    std::vector<int> air_strike_prices;
    /// The armour's price; none for a store that sells no armour.
    std::optional<int> armour_price;
};

struct ShopData {
    /// In number order: weapons[0] is weapon 1.
    std::vector<ShopWeapon> weapons;
    /// One per stat, in the order clipsize, damage, zoom.
    std::vector<UpgradeTrack> upgrades;
    std::vector<StorePack> store_packs;
    /// Exactly five, in pack order.
    std::vector<CoinPack> coin_packs;
    /// Seconds before the gift crate opens.
    float gift_time = 1.0f;
    /// The classic stores' packs, by store name.
    std::vector<ClassicStoreTable> classic_stores;

    /// The weapon numbered `n`, or null.
    const ShopWeapon* weapon(int n) const;
    /// The classic store named `name`, or null.
    const ClassicStoreTable* classic_store(std::string_view name) const;
};

/// Reads the shop tables. A malformed or incomplete file yields nothing and one message in
/// `error` naming the file, the line and the field.
std::optional<ShopData> load_shop_data(const std::filesystem::path& file, std::string& error);
/// The same, read once per process and shared: parsed again only when the file's bytes change.
std::shared_ptr<const ShopData> shared_shop_data(const std::filesystem::path& file,
                                                 std::string& error);

/// The shipped tables (data/shop.toml under the game's data folder).
std::filesystem::path shop_data_file();

} // namespace th
