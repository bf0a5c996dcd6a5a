// The built-in share recorder (headless runs) keeps the newest shares only: a bot that shares
// after every level of an endless run does not grow the record without bound.
#include "platform/services/share_service.h"

#include <gtest/gtest.h>

#include <string>

namespace th {
namespace {

TEST(ShareService, TheRecorderKeepsTheNewestSharesOnly) {
    ShareService::install(nullptr);
    ShareService::recorded().clear();
    const int shares = 3 * static_cast<int>(ShareService::max_recorded) + 5;
    for (int i = 1; i <= shares; ++i)
        ShareService::current().share("game", "subject", "share " + std::to_string(i));
    const auto& kept = ShareService::recorded();
    EXPECT_LE(kept.size(), ShareService::max_recorded);
    EXPECT_GE(kept.size(), ShareService::max_recorded / 2);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().text, "share " + std::to_string(shares));
    // Oldest first, none missing between the first kept and the newest.
    EXPECT_EQ(kept.front().text,
              "share " + std::to_string(shares - static_cast<int>(kept.size()) + 1));
    ShareService::recorded().clear();
}

} // namespace
} // namespace th
