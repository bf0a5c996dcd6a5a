/*
 * Turns the shop's TOML file into a checked `ShopData`, or into an error text. The file is parsed
 * into a table, which one pass then converts section by section: weapons, upgrades, store packs,
 * coin packs, and last the optional gift and classic stores. The first problem ends the pass with
 * nothing returned, so a caller never gets a half-filled shop. `Reader` checks single fields and
 * writes the message, while the conversion adds the rules that span several entries, such as
 * order, duplicates and counts.
 */
#include "scenes/shop_data.h"

#include "platform/app/game_data.h"
#include "platform/app/toml_file.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace th {

namespace {

// The upper bound for coin prices and amounts. One billion fits a 32-bit int, whose largest value
// is 2,147,483,647, so the casts from 64 bits after a range check lose nothing.
constexpr int most_coins = 1'000'000'000;

// Holds references only, so the file name and the error text must outlive it. A failed check
// leaves its `out` untouched and overwrites `error`, which is why callers return at the first
// failure.
struct Reader {
    const std::string& file;
    std::string& error;

    bool fail(const toml::source_region& where, std::string_view field, std::string_view problem) {
        error = fmt::format("{}:{}: {}: {}", file, where.begin.line, field, problem);
        return false;
    }
    const toml::node* need(const toml::table& t, std::string_view key, std::string_view field) {
        const toml::node* n = t.get(key);
        // A missing key has no position of its own, so the message points to the table that lacks
        // it.
        if (!n) fail(t.source(), field, "missing");
        return n;
    }
    bool whole(const toml::table& t, std::string_view key, std::string_view field, int& out,
               int64_t least, int64_t most) {
        const toml::node* n = need(t, key, field);
        if (!n) return false;
        // `value_exact` does not convert: 5.0 or "5" is refused where 5 is wanted. The range is
        // then checked in 64 bits before the cast, so `least` and `most` must themselves fit an
        // int.
        const auto v = n->value_exact<int64_t>();
        if (!v) return fail(n->source(), field, "must be a whole number");
        if (*v < least || *v > most)
            return fail(n->source(), field, fmt::format("must be from {} to {}", least, most));
        out = static_cast<int>(*v);
        return true;
    }
    bool real(const toml::table& t, std::string_view key, std::string_view field, float& out,
              double least, double most) {
        const toml::node* n = need(t, key, field);
        if (!n) return false;
        // Whole numbers are accepted too, so `damage = 25` and `damage = 25.0` give the same
        // result.
        std::optional<double> v;
        if (auto i = n->value_exact<int64_t>())
            v = static_cast<double>(*i);
        else if (auto f = n->value_exact<double>())
            v = *f;
        if (!v) return fail(n->source(), field, "must be a number");
        // nan and inf are TOML numbers too, and a NaN slips through every comparison below.
        if (!std::isfinite(*v)) return fail(n->source(), field, "must be a finite number");
        if (*v < least || *v > most)
            return fail(n->source(), field, fmt::format("must be from {} to {}", least, most));
        out = static_cast<float>(*v);
        return true;
    }
    bool text(const toml::table& t, std::string_view key, std::string_view field,
              std::string& out) {
        const toml::node* n = need(t, key, field);
        if (!n) return false;
        const auto v = n->value_exact<std::string>();
        if (!v || v->empty()) return fail(n->source(), field, "must be a non-empty text");
        out = *v;
        return true;
    }
    /// Every key of `t` is one of `known`.
    bool only(const toml::table& t, std::string_view where,
              std::initializer_list<std::string_view> known) {
        // Reports misspelt keys. This matters most for optional ones: a mistyped `recoil_degrees`
        // would otherwise be ignored and the weapon would silently keep its default recoil.
        for (const auto& [key, value] : t)
            if (std::find(known.begin(), known.end(), key.str()) == known.end())
                return fail(value.source(), fmt::format("{}.{}", where, key.str()),
                            "unknown field");
        return true;
    }
    // Succeeds only for a non-empty array in which every entry is a table, which is why callers
    // use `as_table()` on the entries without a check. The pointer leads into `root` and is valid
    // only as long as that table.
    const toml::array* tables(const toml::table& root, std::string_view name) {
        const toml::node* n = root.get(name);
        const toml::array* a = n ? n->as_array() : nullptr;
        if (!a || a->empty()) {
            fail(n ? n->source() : root.source(), name, fmt::format("no [[{}]] tables", name));
            return nullptr;
        }
        for (const toml::node& e : *a)
            if (!e.as_table()) {
                fail(e.source(), name, "must be a table");
                return nullptr;
            }
        return a;
    }
};

} // namespace

// Null means that no table has this name. The pointer leads into the vector, so adding a store can
// invalidate it.
const ClassicStoreTable* ShopData::classic_store(std::string_view name) const {
    for (const ClassicStoreTable& c : classic_stores)
        if (c.name == name) return &c;
    return nullptr;
}

// Weapon numbers start at 1 and the vector at 0, so `weapon(1)` is `weapons[0]`, and with three
// weapons `weapon(4)` is null. The test for `n < 1` is needed for 0, which would pass the size
// test and then wrap round to a huge index.
const ShopWeapon* ShopData::weapon(int n) const {
    if (n < 1 || static_cast<size_t>(n) > weapons.size()) return nullptr;
    return &weapons[static_cast<size_t>(n) - 1];
}

namespace {
// Declared ahead because both loaders below use it, so the same rules hold whichever one reads the
// file.
std::optional<ShopData> shop_data_from(const toml::table& root, const std::string& file,
                                       std::string& error);
} // namespace

std::optional<ShopData> load_shop_data(const std::filesystem::path& path, std::string& error) {
    const std::optional<toml::table> parsed = read_toml_file(path, error);
    if (!parsed) return std::nullopt;
    return shop_data_from(*parsed, path.string(), error);
}

std::shared_ptr<const ShopData> shared_shop_data(const std::filesystem::path& path,
                                                 std::string& error) {
    return shared_toml_value<ShopData>(path, error, shop_data_from);
}

namespace {

std::optional<ShopData> shop_data_from(const toml::table& root, const std::string& file,
                                       std::string& error) {
    Reader r{file, error};
    // Unknown top-level names are refused first, so a misspelt section is reported by its own name
    // and not just as a missing one.
    if (!r.only(root, "shop",
                {"weapon", "upgrade", "store_pack", "coin_pack", "gift", "classic_store"}))
        return std::nullopt;
    ShopData data;

    const toml::array* weapons = r.tables(root, "weapon");
    if (!weapons) return std::nullopt;
    for (const toml::node& node : *weapons) {
        const toml::table& t = *node.as_table();
        if (!r.only(t, "weapon",
                    {"number", "name", "kind", "price", "fire_rate", "magazine", "reload_time",
                     "damage", "range", "spread_degrees", "recoil_degrees", "zoom_field_of_view"}))
            return std::nullopt;
        ShopWeapon w;
        if (!r.whole(t, "number", "weapon.number", w.number, 1, 100)) return std::nullopt;
        // The number has to match the weapon's place in the file: after two weapons the next must
        // say 3. `ShopData::weapon` depends on this, as it finds a weapon by position and does not
        // compare numbers.
        if (w.number != static_cast<int>(data.weapons.size()) + 1) {
            r.fail(t.get("number")->source(), "weapon.number",
                   fmt::format("weapons must come in order from 1; expected {}",
                               data.weapons.size() + 1));
            return std::nullopt;
        }
        WeaponSettings& s = w.stats;
        // The chain stops at the first field that fails, which keeps that field's message. `kind`
        // goes into the name of the stats, while `name` is the weapon's own. Only `recoil_degrees`
        // may be left out.
        if (!r.text(t, "name", "weapon.name", w.name) ||
            !r.text(t, "kind", "weapon.kind", s.name) ||
            !r.whole(t, "price", "weapon.price", w.price, 0, most_coins) ||
            !r.real(t, "fire_rate", "weapon.fire_rate", s.fireRate, 0.01, 10) ||
            !r.whole(t, "magazine", "weapon.magazine", s.magazine, 1, 1000) ||
            !r.real(t, "reload_time", "weapon.reload_time", s.reloadTime, 0, 60) ||
            !r.real(t, "damage", "weapon.damage", s.damage, 0, 100000) ||
            !r.real(t, "range", "weapon.range", s.range, 1, 10000) ||
            !r.real(t, "spread_degrees", "weapon.spread_degrees", s.spreadDegrees, 0, 45) ||
            (t.contains("recoil_degrees") &&
             !r.real(t, "recoil_degrees", "weapon.recoil_degrees", s.recoilDegrees, 0, 20)) ||
            !r.real(t, "zoom_field_of_view", "weapon.zoom_field_of_view", s.zoomFieldOfView, 1,
                    120))
            return std::nullopt;
        // Not a field of the file: the stats of every weapon are marked owned here, whatever its
        // price.
        s.owned = true;
        data.weapons.push_back(std::move(w));
    }
    if (data.weapons.size() < 2) {
        r.fail(weapons->source(), "weapon", "the shop needs at least two weapons");
        return std::nullopt;
    }

    const toml::array* upgrades = r.tables(root, "upgrade");
    if (!upgrades) return std::nullopt;
    // This order fixes the places in `data.upgrades`: clipsize is 0, damage 1 and zoom 2, however
    // the file orders its tables. Changing it moves the tracks for any code that reads them by
    // index.
    const std::array<std::string_view, 3> stats = {"clipsize", "damage", "zoom"};
    data.upgrades.resize(stats.size());
    std::array<bool, 3> seen{};
    for (const toml::node& node : *upgrades) {
        const toml::table& t = *node.as_table();
        if (!r.only(t, "upgrade", {"stat", "label", "final_value", "prices"})) return std::nullopt;
        UpgradeTrack u;
        if (!r.text(t, "stat", "upgrade.stat", u.stat)) return std::nullopt;
        const auto at = std::find(stats.begin(), stats.end(), u.stat);
        if (at == stats.end()) {
            r.fail(t.get("stat")->source(), "upgrade.stat",
                   "must be \"clipsize\", \"damage\" or \"zoom\"");
            return std::nullopt;
        }
        const size_t i = static_cast<size_t>(at - stats.begin());
        // A second table for the same stat would overwrite the first one's slot, so it is refused.
        if (seen[i]) {
            r.fail(t.get("stat")->source(), "upgrade.stat",
                   fmt::format("\"{}\" is listed twice", u.stat));
            return std::nullopt;
        }
        seen[i] = true;
        // A bar is full at level 5, so no stat goes beyond it.
        if (!r.text(t, "label", "upgrade.label", u.label) ||
            !r.whole(t, "final_value", "upgrade.final_value", u.final_value, 2, 5))
            return std::nullopt;
        const toml::node* prices = r.need(t, "prices", "upgrade.prices");
        if (!prices) return std::nullopt;
        const toml::array* list = prices->as_array();
        // Levels count from 0, so a `final_value` of 5 needs six prices. A longer list is
        // accepted, and its extra prices are checked and stored as well.
        if (!list || list->size() < static_cast<size_t>(u.final_value) + 1) {
            r.fail(
                prices->source(), "upgrade.prices",
                fmt::format("must list a price for each level from 0 to final_value ({} entries)",
                            u.final_value + 1));
            return std::nullopt;
        }
        for (const toml::node& p : *list) {
            const auto v = p.value_exact<int64_t>();
            if (!v || *v < 0 || *v > most_coins) {
                r.fail(p.source(), "upgrade.prices",
                       fmt::format("each price must be a whole number from 0 to {}", most_coins));
                return std::nullopt;
            }
            u.prices.push_back(static_cast<int>(*v));
        }
        data.upgrades[i] = std::move(u);
    }
    // The three slots were made in advance, so a stat missing from the file would leave an empty
    // track behind. This loop makes sure that each slot was filled.
    for (size_t i = 0; i < stats.size(); ++i)
        if (!seen[i]) {
            r.fail(upgrades->source(), "upgrade",
                   fmt::format("no [[upgrade]] for \"{}\"", stats[i]));
            return std::nullopt;
        }

    const toml::array* packs = r.tables(root, "store_pack");
    if (!packs) return std::nullopt;
    for (const toml::node& node : *packs) {
        const toml::table& t = *node.as_table();
        if (!r.only(t, "store_pack", {"item", "count", "price"})) return std::nullopt;
        StorePack p;
        if (!r.text(t, "item", "store_pack.item", p.item)) return std::nullopt;
        // Item names are a closed set, but the same item may appear in several packs, with
        // different counts and prices.
        if (p.item != "medic" && p.item != "air_strike" && p.item != "armour") {
            r.fail(t.get("item")->source(), "store_pack.item",
                   "must be \"medic\", \"air_strike\" or \"armour\"");
            return std::nullopt;
        }
        if (!r.whole(t, "count", "store_pack.count", p.count, 1, 1000) ||
            !r.whole(t, "price", "store_pack.price", p.price, 0, most_coins))
            return std::nullopt;
        data.store_packs.push_back(std::move(p));
    }

    const toml::array* coins = r.tables(root, "coin_pack");
    if (!coins) return std::nullopt;
    for (const toml::node& node : *coins) {
        const toml::table& t = *node.as_table();
        if (!r.only(t, "coin_pack", {"coins", "price"})) return std::nullopt;
        CoinPack c;
        // The price of a coin pack is a text, unlike the coin prices elsewhere in the file, and it
        // only has to be non-empty.
        if (!r.whole(t, "coins", "coin_pack.coins", c.coins, 1, most_coins) ||
            !r.text(t, "price", "coin_pack.price", c.price))
            return std::nullopt;
        data.coin_packs.push_back(std::move(c));
    }
    if (data.coin_packs.size() != 5) {
        r.fail(
            coins->source(), "coin_pack",
            fmt::format("there must be exactly five coin packs, not {}", data.coin_packs.size()));
        return std::nullopt;
    }

    // Without a gift section `gift_time` keeps its default. Once the section is there, `time` is
    // required, because `real` treats a missing key as an error.
    if (const toml::node* gift = root.get("gift")) {
        const toml::table* t = gift->as_table();
        if (!t) {
            r.fail(gift->source(), "gift", "must be a table");
            return std::nullopt;
        }
        if (!r.only(*t, "gift", {"time"}) ||
            !r.real(*t, "time", "gift.time", data.gift_time, 0, 60))
            return std::nullopt;
    }

    // The classic stores are optional; a store without a table keeps the packs it is made with.
    if (root.get("classic_store")) {
        // Leaving the key out is fine, but once it is present it must hold at least one table; an
        // empty array is refused.
        const toml::array* stores = r.tables(root, "classic_store");
        if (!stores) return std::nullopt;
        for (const toml::node& node : *stores) {
            const toml::table& t = *node.as_table();
            if (!r.only(t, "classic_store",
                        {"name", "medic_packs", "medic_prices", "air_strike_packs",
                         "air_strike_prices", "armour_price"}))
                return std::nullopt;
            ClassicStoreTable c;
            if (!r.text(t, "name", "classic_store.name", c.name)) return std::nullopt;
            // Looks through the stores accepted so far. The current one is added only at the end
            // of the loop, so it cannot match itself.
            if (data.classic_store(c.name)) {
                r.fail(t.get("name")->source(), "classic_store.name",
                       fmt::format("\"{}\" is listed twice", c.name));
                return std::nullopt;
            }
            // Three packs of each, as the store draws them: sizes of at least one, prices in coins.
            const struct {
                const char* key;
                // Refers to a vector inside `c`, so the loop below fills the store directly. Each
                // row pairs a key with its target and its smallest allowed value.
                std::vector<int>& out;
                int least;
            } lists[] = {{"medic_packs", c.medic_packs, 1},
                         {"medic_prices", c.medic_prices, 0},
                         {"air_strike_packs", c.air_strike_packs, 1},
                         {"air_strike_prices", c.air_strike_prices, 0}};
            for (const auto& l : lists) {
                const std::string field = fmt::format("classic_store.{}", l.key);
                const toml::node* n = r.need(t, l.key, field);
                if (!n) return std::nullopt;
                const toml::array* a = n->as_array();
                if (!a || a->size() != 3) {
                    r.fail(n->source(), field, "must list three numbers, one for each pack");
                    return std::nullopt;
                }
                for (const toml::node& e : *a) {
                    const auto v = e.value_exact<int64_t>();
                    // The lower bound comes from the row: a 0 is refused in `medic_packs`, where a
                    // pack needs at least one piece, but accepted in `medic_prices`, where it
                    // means a free pack.
                    if (!v || *v < l.least || *v > most_coins) {
                        r.fail(e.source(), field,
                               fmt::format("each must be a whole number from {} to {}", l.least,
                                           most_coins));
                        return std::nullopt;
                    }
                    l.out.push_back(static_cast<int>(*v));
                }
            }
            // Optional: without the key the store's `armour_price` keeps its default. A value that
            // is given must still pass the range check before it is assigned.
            if (t.get("armour_price")) {
                int price = 0;
                if (!r.whole(t, "armour_price", "classic_store.armour_price", price, 0, most_coins))
                    return std::nullopt;
                c.armour_price = price;
            }
            data.classic_stores.push_back(std::move(c));
        }
    }
    return data;
}

} // namespace

std::filesystem::path shop_data_file() {
    return game_data_dir() / "shop.toml";
}

} // namespace th
