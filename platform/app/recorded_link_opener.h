#pragma once
// The headless link opener: opens nothing, keeps every address in order.
#include "platform/app/link_opener.h"

#include <string>
#include <vector>

namespace th {

class RecordedLinkOpener : public LinkOpener {
public:
    void open(std::string_view address) override { addresses_.emplace_back(address); }

    /// Every address opened, oldest first.
    const std::vector<std::string>& addresses() const { return addresses_; }
    void clear() { addresses_.clear(); }

private:
    std::vector<std::string> addresses_;
};

} // namespace th
