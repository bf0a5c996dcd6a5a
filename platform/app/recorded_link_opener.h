#pragma once
// The headless link opener: opens nothing, keeps the addresses in order. An endless headless run
// must not grow without bound, so only the newest `max_records` addresses are kept.
#include "platform/app/link_opener.h"

#include <cstddef>
#include <string>
#include <vector>

namespace th {

class RecordedLinkOpener : public LinkOpener {
  public:
    /// Addresses kept; past it, the older half is forgotten.
    static constexpr std::size_t max_records = 1024;

    bool open(std::string_view address) override {
        if (addresses_.size() >= max_records) {
            addresses_.erase(addresses_.begin(), addresses_.begin() + max_records / 2);
            forgotten_ += static_cast<long long>(max_records / 2);
        }
        addresses_.emplace_back(address);
        return true;
    }

    /// The newest addresses opened (at most `max_records`), oldest first.
    const std::vector<std::string>& addresses() const { return addresses_; }
    /// Addresses opened since the last `clear`, the forgotten ones included: `addresses()[i]` is
    /// number `forgotten() + i` of them.
    long long recorded() const { return forgotten_ + static_cast<long long>(addresses_.size()); }
    /// Addresses no longer in `addresses()`.
    long long forgotten() const { return forgotten_; }
    void clear() {
        addresses_.clear();
        forgotten_ = 0;
    }

  private:
    std::vector<std::string> addresses_;
    long long forgotten_ = 0;
};

} // namespace th
