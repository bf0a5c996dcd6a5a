// The picture path: PNG bytes as a server or a file may hand them over.
#include "platform/ui/picture.h"
#include "quiet.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    const auto picture = th::Picture::decode_png(std::span<const uint8_t>(data, size), "fuzz");
    if (picture) {
        // A decoded picture holds exactly its pixels, within the size limit.
        const size_t w = static_cast<size_t>(picture->width()),
                     h = static_cast<size_t>(picture->height());
        if (w == 0 || h == 0 || w > th::Picture::max_side || h > th::Picture::max_side ||
            picture->pixels().size() != w * h * 4)
            __builtin_trap();
        (void)picture->pixel(static_cast<int>(w) - 1, static_cast<int>(h) - 1);
    }
    return 0;
}
