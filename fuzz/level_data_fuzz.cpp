// The designer's level table, as any text a changed data/levels.toml may hold.
#include "quiet.h"
#include "scenes/level_data.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    std::string error;
    const auto table = th::parse_level_data(
        std::string_view(reinterpret_cast<const char*>(data), size), "levels.toml", error);
    // A refused table always says why; an accepted one is usable by the wave system.
    if (!table && error.empty()) __builtin_trap();
    if (table && table->levels.empty()) __builtin_trap();
    return 0;
}
