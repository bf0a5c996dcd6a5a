#pragma once
// The coin balance as every shop spends it: "total_coins" read now, the price of a label parsed
// as a whole decimal number, and the checks that keep a bad price or a damaged balance from
// buying anything. Each refusal is one log line naming the shop; nothing is written then.
#include <optional>
#include <string_view>

namespace th {

class TextLabel;

struct CoinPurse {
    /// Largest balance the shops accept; a stored balance above it is treated as damaged.
    static constexpr int max_balance = 1'000'000'000;

    /// The saved balance (0 when absent), or none (logged) when it is negative or above
    /// `max_balance`.
    static std::optional<int> balance(std::string_view shop);
    /// `text` as a price: a whole number from 0 to `max_balance`, blanks around it allowed; none
    /// (logged) otherwise.
    static std::optional<int> price(std::string_view text, std::string_view shop);
    /// The price shown on `label`; none (logged) when there is no label or it is not a price.
    static std::optional<int> price_of(const TextLabel* label, std::string_view shop);
    /// `balance` + `coins` when both are sound and the sum stays within `max_balance`; none
    /// (logged) otherwise.
    static std::optional<int> plus(int balance, int coins, std::string_view shop);
};

} // namespace th
