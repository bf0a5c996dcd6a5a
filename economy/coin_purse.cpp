/*
 * Checks the figures of a purchase before coins change hands: the saved balance, a price given as
 * text, and a sum to be credited. Each check gives a number from 0 to max_balance, or logs and
 * gives an empty optional on which the caller must stop.
 */
#include "economy/coin_purse.h"

#include "menus/saved_keys.h"
#include "platform/core/log.h"
#include "platform/ui/text_label.h"

#include <charconv>

namespace th {

std::optional<int> CoinPurse::balance(std::string_view shop) {
    const int coins = keys::total_coins.read();
    if (coins < 0 || coins > max_balance) {
        log_error("{}: the saved coin balance {} is out of range (0 to {}); nothing is bought",
                  shop, coins, max_balance);
        return std::nullopt;
    }
    return coins;
}

std::optional<int> CoinPurse::price(std::string_view text, std::string_view shop) {
    const size_t a = text.find_first_not_of(" \t");
    const size_t b = text.find_last_not_of(" \t");
    // Blank text finds npos, and substr would throw on it, so it becomes an empty view that the
    // test below refuses.
    const std::string_view digits =
        a == std::string_view::npos ? std::string_view() : text.substr(a, b - a + 1);
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [p, ec] = std::from_chars(digits.data(), end, value);
    // The p != end test refuses trailing text: "12x" parses as 12 but stops at the x.
    if (digits.empty() || ec != std::errc() || p != end || value < 0 || value > max_balance) {
        log_error("{}: the price \"{}\" is not a whole number of coins; nothing is bought", shop,
                  text);
        return std::nullopt;
    }
    return value;
}

std::optional<int> CoinPurse::price_of(const TextLabel* label, std::string_view shop) {
    if (!label) {
        log_error("{}: no price label; nothing is bought", shop);
        return std::nullopt;
    }
    return price(label->text, shop);
}

std::optional<int> CoinPurse::plus(int balance, int coins, std::string_view shop) {
    // Subtracting keeps the test itself from overflowing: at a balance of 999,999,990, 10 coins
    // pass and 11 are refused.
    if (balance < 0 || coins < 0 || balance > max_balance || coins > max_balance - balance) {
        log_error("{}: {} coins added to a balance of {} would leave the range 0 to {}; nothing is "
                  "granted",
                  shop, coins, balance, max_balance);
        return std::nullopt;
    }
    return balance + coins;
}

} // namespace th
