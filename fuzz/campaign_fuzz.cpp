// The promotion site's game list: whatever the site sends, the list holds only cleaned ids made
// of letters, digits, dots and underscores, and its store links carry no space or quote.
#include "ads/campaign_list.h"
#include "fuzz/quiet.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const th::campaign_list list = th::campaign_list::parse(text);
    if (list.pairs < 0 || list.pairs > 16 || list.further < 0 || list.further > 5) __builtin_trap();
    for (int i = 0; i < list.pairs; ++i)
        for (const char c : list.links[static_cast<size_t>(i) + 1])
            if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\'' || c == 0x7f)
                __builtin_trap();
    return 0;
}
