/*
 * Holds the arithmetic that keeps saved numbers within limits, the builder for numbered key names,
 * and a table describing the saved keys. The sums clamp instead of overflowing, and a value
 * already above its limit is never cut down by an increase. The table tells keys with one fixed
 * name from families built around a number.
 */
#include "menus/saved_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace th::keys {

int saturated_sum(int value, int delta, int most) {
    // Added in 64 bits, so two int values cannot overflow before the clamp.
    const int64_t sum = int64_t{value} + delta;
    // With a limit of 100, 90 + 20 gives 100, while 120 + 5 stays at 120.
    if (delta >= 0) return static_cast<int>(std::max<int64_t>(value, std::min<int64_t>(sum, most)));
    // A decrease stops only at the lowest int, not at zero: 5 - 8 gives -3.
    return static_cast<int>(std::max<int64_t>(sum, std::numeric_limits<int>::min()));
}

float saturated_growth(float value, float factor, float most, float fallback) {
    // A damaged or non-positive value would never grow properly, so it restarts from fallback.
    if (!std::isfinite(value) || value <= 0.0f) value = fallback;
    const float grown = value * factor;
    // With factor 1.5 and limit 120, 100 gives 120 and 130 stays 130. An infinite or NaN product
    // falls back to the larger of limit and value.
    return std::isfinite(grown) ? std::min(grown, std::max(most, value)) : std::max(most, value);
}

std::string numbered(std::string_view prefix, int n, std::string_view suffix) {
    std::string k;
    // 11 characters hold any 32-bit int, sign included, as in -2147483648.
    k.reserve(prefix.size() + 11 + suffix.size());
    k.append(prefix).append(std::to_string(n)).append(suffix);
    return k;
}

namespace {
template <class K> KeyInfo fixed(const K& k) {
    return {k.text, {}, K::kind, false};
}
// The true flag marks a family: a number belongs between prefix and suffix.
template <class F> KeyInfo form(const F& f) {
    return {f.prefix, f.suffix, F::kind, true};
}
} // namespace

const std::vector<KeyInfo>& all() {
    // Built on the first call and kept, so the returned reference stays valid. Entries are listed
    // by hand; a new key is missing here until added.
    static const std::vector<KeyInfo> table = {
        fixed(total_coins),
        fixed(levels_unlocked),
        fixed(levels_rampmode_unlocked),
        fixed(levels_promode_unlocked),
        fixed(stars_value1),
        fixed(stars_value2),
        fixed(stars_value3),
        fixed(RunningLevel),
        form(weapons_unlocked),
        form(weapon),
        fixed(weapon_sel_1),
        form(weapon_clipsize),
        form(weapon_damage),
        form(weapon_zoom),
        fixed(MyWeapon),
        fixed(Second_current_weapon),
        fixed(medic_pack_count),
        fixed(air_strike_count),
        fixed(grenade_count),
        fixed(shield_count),
        fixed(armour_selected),
        fixed(armour_equipped),
        fixed(PlayerArmour),
        fixed(saved_missiles),
        fixed(TutFirstLevel),
        fixed(TutSecondLevel),
        fixed(tutorial),
        fixed(tut),
        fixed(Playing_first_time),
        fixed(AutoShoot),
        fixed(video_watched),
        fixed(consent),
        fixed(PlayerConsent),
        fixed(fake_loading_time_factor),
        fixed(level_end_total_fps),
        fixed(which_country),
        fixed(dev_rel),
        fixed(RemoveAds),
        fixed(CounterForLevelStart),
        fixed(Admob_ad_count),
        fixed(Orvane_ad_count),
        fixed(Home_ad_count),
        fixed(Reward_ad_count),
        fixed(level_start_count),
        form(level_no_fail_count),
        form(VideoAds),
        fixed(rate_us_pressed),
        fixed(yes_no_rate_us),
        fixed(share_us_propmt),
        fixed(my_custom_level_fail_tut_purchase),
        fixed(Music),
        fixed(Sound),
        fixed(music_value),
        fixed(sound_value),
        fixed(Audio),
        fixed(sen_value),
        fixed(PlayerSen),
        fixed(graphics_quality),
        fixed(language_selected),
        fixed(SelLangPanel),
    };
    return table;
}

} // namespace th::keys
