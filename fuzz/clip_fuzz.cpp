// The sound-file loader: any bytes in a file where a clip is expected.
#include "platform/audio/clip_loader.h"
#include "quiet.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    // The loader reads files by name: the bytes go into a file that lives in memory only.
    static const int fd = memfd_create("clip", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    const th::ClipRef clip = th::ClipLoader::load(path, "fuzz");
    if (clip && (!(clip->length() > 0.0) || clip->length() > th::ClipLoader::max_seconds + 1.0))
        __builtin_trap();
    return 0;
}
