#pragma once
// The saved state of the whole game: every key, its kind, the value the first-run pass writes
// when the key is absent, and what a reader assumes when it is absent. Every behaviour names its
// keys from here, so no key is spelled twice.
//
// A fixed key is named after its own text (`keys::total_coins` is "total_coins"); a generated key
// comes from one helper per form (`keys::weapons_unlocked(3)` is "weapons_unlocked_3",
// `keys::VideoAds(2)` is "2VideoAds"). Both can be handed to `Prefs` directly or read and written
// through their own `read`, `write`, `exists` and `erase`, which use the table's read default.
//
// Value conventions installed games already hold: presence flags (the key's existence is the flag,
// its value 1 is never read), int switches 0/1 or -1/0/1, and the strings "yes"/"no" for the mutes.
#include "platform/app/graphics_settings.h"
#include "platform/prefs/prefs.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace th::keys {

enum class KeyKind { int_value, float_value, string_value, presence };

namespace detail {
inline int read(std::string_view k, int def) {
    return Prefs::get_int(k, def);
}
inline float read(std::string_view k, float def) {
    return Prefs::get_float(k, def);
}
inline std::string read(std::string_view k, std::string_view def) {
    return Prefs::get_string(k, def);
}
inline void write(std::string_view k, int v) {
    Prefs::set_int(k, v);
}
inline void write(std::string_view k, float v) {
    Prefs::set_float(k, v);
}
inline void write(std::string_view k, std::string_view v) {
    Prefs::set_string(k, v);
}
template <class V> constexpr KeyKind kind_of();
} // namespace detail

// Caps on what a long career can reach. A sum past a cap stays at the cap, so nothing saved ever
// wraps round to a negative number or grows to infinity.
/// Most coins a player can hold.
inline constexpr int max_coins = 999'999'999;
/// Highest level number unlocked, and most wins counted.
inline constexpr int max_level = 1'000'000;
/// Most hit points the armour's growth gives the player.
inline constexpr float max_armour = 1'000'000.0f;

/// `value` + `delta` without overflow: a gain stops at `most` (a value already past it is not
/// lowered), a loss stops at the smallest int.
int saturated_sum(int value, int delta, int most);
/// `value` × `factor` held at `most`; a value that is not finite (or not positive) grows from
/// `fallback`.
float saturated_growth(float value, float factor, float most, float fallback);

namespace detail {
template <class V> constexpr KeyKind kind_of() {
    if constexpr (std::is_same_v<V, int>)
        return KeyKind::int_value;
    else if constexpr (std::is_same_v<V, float>)
        return KeyKind::float_value;
    else
        return KeyKind::string_value;
}
} // namespace detail

/// A fixed key holding values of type V (int, float, or std::string_view for strings).
template <class V> struct SavedKey {
    using Read = std::conditional_t<std::is_same_v<V, std::string_view>, std::string, V>;
    static constexpr KeyKind kind = detail::kind_of<V>();

    std::string_view text;
    /// Written by the first-run pass when the key is absent; none when that pass leaves it alone.
    std::optional<V> first_run;
    /// What readers assume when the key is absent; none where the game gives no default (0,
    /// 0.0 or empty then, as the store's own reads).
    std::optional<V> read_default;

    constexpr operator std::string_view() const { return text; }
    /// The default readers use: the table's read default, else 0, 0.0 or empty.
    constexpr V fallback() const { return read_default.value_or(V{}); }
    /// The stored value, or `fallback()` when absent or of another kind.
    Read read() const { return detail::read(text, fallback()); }
    /// Stores `value`.
    void write(V value) const { detail::write(text, value); }
    /// Adds `delta` to an int key, held at `most` (see `saturated_sum`); returns what is stored.
    int add(int delta, int most) const requires std::is_same_v<V, int> {
        const int sum = saturated_sum(read(), delta, most);
        write(sum);
        return sum;
    }
    /// Writes `fallback()` when the key is absent, then reads it.
    Read read_or_write_default() const {
        if (!Prefs::has(text)) write(fallback());
        return read();
    }
    /// True when the key is saved, in any kind.
    bool exists() const { return Prefs::has(text); }
    /// Deletes the key.
    void erase() const { Prefs::remove(text); }
};

/// A presence flag: the key's existence is the flag.
struct PresenceKey {
    static constexpr KeyKind kind = KeyKind::presence;
    std::string_view text;

    constexpr operator std::string_view() const { return text; }
    /// True when the flag is set.
    bool exists() const { return Prefs::has(text); }
    /// Sets the flag (stores 1, which nobody reads).
    void mark() const { Prefs::set_int(text, 1); }
    /// Clears the flag.
    void erase() const { Prefs::remove(text); }
};

/// The decimal text of `n` between `prefix` and `suffix`.
std::string numbered(std::string_view prefix, int n, std::string_view suffix);

/// A family of keys formed from a number n: `prefix` n `suffix`.
template <class V> struct SavedKeyForm {
    using Read = typename SavedKey<V>::Read;
    static constexpr KeyKind kind = detail::kind_of<V>();

    std::string_view prefix;
    std::string_view suffix;
    /// Written by the first-run pass for n from `first_run_from` to `first_run_to`.
    std::optional<V> first_run;
    int first_run_from = 0;
    int first_run_to = -1;
    /// What readers assume when the key is absent; none where the game gives no default.
    std::optional<V> read_default;

    /// The key for number `n`.
    std::string operator()(int n) const { return numbered(prefix, n, suffix); }
    /// The default readers use: the table's read default, else 0, 0.0 or empty.
    constexpr V fallback() const { return read_default.value_or(V{}); }
    /// The value at key `n`, or `fallback()` when absent or of another kind.
    Read read(int n) const { return detail::read((*this)(n), fallback()); }
    /// Stores `value` at key `n`.
    void write(int n, V value) const { detail::write((*this)(n), value); }
    /// Writes `fallback()` at key `n` when it is absent, then reads it.
    Read read_or_write_default(int n) const {
        const std::string k = (*this)(n);
        if (!Prefs::has(k)) detail::write(k, fallback());
        return detail::read(k, fallback());
    }
    /// True when key `n` is saved, in any kind.
    bool exists(int n) const { return Prefs::has((*this)(n)); }
    /// Deletes key `n`.
    void erase(int n) const { Prefs::remove((*this)(n)); }
};

/// A family of presence flags formed from a number n: `prefix` n `suffix`.
struct PresenceKeyForm {
    static constexpr KeyKind kind = KeyKind::presence;
    std::string_view prefix;
    std::string_view suffix;

    /// The key for number `n`.
    std::string operator()(int n) const { return numbered(prefix, n, suffix); }
    /// True when flag `n` is set.
    bool exists(int n) const { return Prefs::has((*this)(n)); }
    /// Sets flag `n` (stores 1, which nobody reads).
    void mark(int n) const { Prefs::set_int((*this)(n), 1); }
    /// Clears flag `n`.
    void erase(int n) const { Prefs::remove((*this)(n)); }
};

using IntKey = SavedKey<int>;
using FloatKey = SavedKey<float>;
using StringKey = SavedKey<std::string_view>;
constexpr std::nullopt_t none = std::nullopt;

// The first-run value of the star strings: one "0" per level slot.
inline constexpr std::string_view no_stars =
    "0000000000000000000000000000000000000000000000000000000000000";
static_assert(no_stars.size() == 61);

// Progress and economy.
/// Coin balance. First run: 10 (the preloader's testing mode writes 999999, or 20).
inline constexpr IntKey total_coins{"total_coins", 10, 0};
/// Highest level number the player may start (levels count from 1).
inline constexpr IntKey levels_unlocked{"levels_unlocked", 1, 0};
inline constexpr IntKey levels_rampmode_unlocked{"levels_rampmode_unlocked", 1, none};
inline constexpr IntKey levels_promode_unlocked{"levels_promode_unlocked", 1, none};
/// Star digits per level at positions 1 to 30.
inline constexpr StringKey stars_value1{"stars_value1", no_stars, ""};
inline constexpr StringKey stars_value2{"stars_value2", no_stars, ""};
inline constexpr StringKey stars_value3{"stars_value3", no_stars, ""};
/// Counter of won levels; its incrementer reads 1 when absent.
inline constexpr IntKey RunningLevel{"RunningLevel", none, 1};

// Weapons.
/// 1 when weapon n (from 1) is owned. "weapons_unlocked_1" = 1 is written on every start-up;
/// each weapon's lock display writes 0 back when absent.
inline constexpr SavedKeyForm<int> weapons_unlocked{"weapons_unlocked_", "", 1, 1, 1, 0};
/// Weapon slot n is owned in levels (nothing in the game writes these).
inline constexpr PresenceKeyForm weapon{"", "weapon"};
/// Number of the weapon chosen in the shop; 1 is written back when absent.
inline constexpr IntKey weapon_sel_1{"weapon_sel_1", none, 1};
/// Upgrade levels of weapon n; their defaults come with each shop item.
inline constexpr SavedKeyForm<int> weapon_clipsize{"weapon_", "_clipsize", none, 0, -1, none};
inline constexpr SavedKeyForm<int> weapon_damage{"weapon_", "_damage", none, 0, -1, none};
inline constexpr SavedKeyForm<int> weapon_zoom{"weapon_", "_zoom", none, 0, -1, none};
/// Weapon slot the combat kit selects on spawn.
inline constexpr IntKey MyWeapon{"MyWeapon", none, none};
inline constexpr IntKey Second_current_weapon{"Second_current_weapon", none, none};

// Consumables and armour.
/// Medic kits owned; the in-level controller writes 1 when absent.
inline constexpr IntKey medic_pack_count{"medic_pack_count", 3, 0};
/// Air strikes owned; the in-level controller writes 1 when absent.
inline constexpr IntKey air_strike_count{"air_strike_count", 2, 0};
inline constexpr IntKey grenade_count{"grenade_count", 2, none};
/// Shields owned; 0 is written back when absent.
inline constexpr IntKey shield_count{"shield_count", none, 0};
/// Armour purchase state of the older item store; -1 written back when absent.
inline constexpr IntKey armour_selected{"armour_selected", none, -1};
inline constexpr IntKey armour_equipped{"armour_equipped", none, 0};
/// The player's hit points at spawn.
inline constexpr FloatKey PlayerArmour{"PlayerArmour", none, 100.0f};
/// Rockets carried over between levels.
inline constexpr IntKey saved_missiles{"saved_missiles", none, 0};

// Tutorials and the level HUD.
/// The first-level tutorial has been started once.
inline constexpr PresenceKey TutFirstLevel{"TutFirstLevel"};
/// The second tutorial has been completed.
inline constexpr PresenceKey TutSecondLevel{"TutSecondLevel"};
inline constexpr IntKey tutorial{"tutorial", 0, none};
inline constexpr IntKey tut{"tut", 0, none};
inline constexpr IntKey Playing_first_time{"Playing_first_time", none, none};
/// Auto-fire switch; 1 is written back the first time after the first tutorial.
inline constexpr IntKey AutoShoot{"AutoShoot", none, 1};
/// Rewarded-video bookkeeping of the HUD; 0 is written back when absent.
inline constexpr IntKey video_watched{"video_watched", none, 0};

// Start-up, consent and ads.
inline constexpr IntKey consent{"consent", -1, none};
/// The answer of the consent dialog; absent until it is given.
inline constexpr IntKey PlayerConsent{"PlayerConsent", none, none};
inline constexpr FloatKey fake_loading_time_factor{"fake_loading_time_factor", 6.0f, none};
inline constexpr FloatKey level_end_total_fps{"level_end_total_fps", 60.0f, none};
/// Player's country name, read by ad gating.
inline constexpr StringKey which_country{"which_country", "", ""};
/// Release-gate state of ad gating.
inline constexpr IntKey dev_rel{"dev_rel", none, none};
/// 1 when ads are removed (set by the outside purchase service).
inline constexpr IntKey RemoveAds{"RemoveAds", none, 0};
/// Interstitial frequency counter.
inline constexpr IntKey CounterForLevelStart{"CounterForLevelStart", none, none};
inline constexpr IntKey Admob_ad_count{"Admob_ad_count", 1, none};
inline constexpr IntKey Orvane_ad_count{"Orvane_ad_count", 1, none};
inline constexpr IntKey Home_ad_count{"Home_ad_count", 1, none};
inline constexpr IntKey Reward_ad_count{"Reward_ad_count", 1, none};
inline constexpr IntKey level_start_count{"level_start_count", 1, 0};
/// Failures per level; the first-run pass writes 1 for levels 1 to 5.
inline constexpr SavedKeyForm<int> level_no_fail_count{"level_no_", "_fail_count", 1, 1, 5, 0};
/// Views of rewarded-video offer n; 0 is written back when absent.
inline constexpr SavedKeyForm<int> VideoAds{"", "VideoAds", none, 0, -1, 0};

// Rating and sharing.
/// 1 once the player pressed a rate button.
inline constexpr IntKey rate_us_pressed{"rate_us_pressed", 0, 0};
/// Rate-prompt state: -1 ask first, 1 prompt allowed, 0 declined. First run: -1, or 1 when the
/// preloader's direct-rate switch is on.
inline constexpr IntKey yes_no_rate_us{"yes_no_rate_us", -1, 0};
inline constexpr IntKey share_us_propmt{"share_us_propmt", none, none};
inline constexpr IntKey my_custom_level_fail_tut_purchase{"my_custom_level_fail_tut_purchase", none,
                                                          0};

// Settings.
/// "yes" means muted; absent reads as "no".
inline constexpr StringKey Music{"Music", none, "no"};
inline constexpr StringKey Sound{"Sound", none, "no"};
/// Music and effects volume, 0 to 1.
inline constexpr FloatKey music_value{"music_value", 0.5f, 0.0f};
inline constexpr FloatKey sound_value{"sound_value", 0.5f, 0.0f};
inline constexpr StringKey Audio{"Audio", none, ""};
/// Headphones: 1 places the battle's sounds around the head; 0 or absent, for speakers.
inline constexpr IntKey audio_headphones{"audio_headphones", none, 0};
/// Sound quality: "low" plays no arena air and no room reverb; "high" or absent plays both.
inline constexpr StringKey audio_quality{"audio_quality", none, "high"};
/// Look sensitivity, 0.1 to 2.0; the slider writes 1 when absent.
inline constexpr FloatKey sen_value{"sen_value", 0.5f, 0.0f};
/// Player movement speed, 0 to 1; 0.5 is written back when absent.
inline constexpr FloatKey PlayerSen{"PlayerSen", none, 0.5f};
/// Graphics quality: 0 low, 1 medium, 2 high (absent reads as high); read by the window.
inline constexpr IntKey graphics_quality{GraphicsSettings::key, none, 2};
/// Chosen language number; the main menu writes 1 when absent. An absent key reads as 1, the
/// first-run language, for the language manager too: the manager loads its tables in the
/// preloading scene of the first run, before the main menu writes 1, and reading 0 there would
/// load another language's table and leave every label of that run untranslated.
inline constexpr IntKey language_selected{"language_selected", none, 1};
/// Page of the language chooser; 1 is written back when absent.
inline constexpr IntKey SelLangPanel{"SelLangPanel", none, 1};

/// One row of the key table, for listings and checks.
struct KeyInfo {
    /// The key, or for a generated form its prefix and suffix around the number.
    std::string_view text;
    std::string_view suffix;
    KeyKind kind;
    bool generated;
};

/// Every key and key form above, in table order.
const std::vector<KeyInfo>& all();

} // namespace th::keys
