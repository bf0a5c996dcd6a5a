// The promotion's pictures: JPEG bytes as its server or its files may hand them over, decoded with
// the promotion's own size limit.
#include "ads/get_data_from_server.h"
#include "platform/ui/picture.h"
#include "quiet.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    constexpr int limit = th::Get_Data_From_Server::max_inst_side;
    const auto picture = th::Picture::decode(std::span<const uint8_t>(data, size), "fuzz", limit);
    if (picture) {
        // A decoded picture holds exactly its pixels, within the limit it was asked for.
        const size_t w = static_cast<size_t>(picture->width()),
                     h = static_cast<size_t>(picture->height());
        if (w == 0 || h == 0 || w > limit || h > limit || picture->pixels().size() != w * h * 4)
            __builtin_trap();
        (void)picture->pixel(static_cast<int>(w) - 1, static_cast<int>(h) - 1);
    }
    return 0;
}
