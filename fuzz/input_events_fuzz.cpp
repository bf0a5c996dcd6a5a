// An input-events file (--input-events), as any bytes: read by the loader the window's run uses,
// refused with the file and line, or read.
#include "platform/backends/desktop/sdl_event_file.h"
#include "quiet.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    static const std::string file = (th::fuzz::scratch_folder() / "player.events").string();
    th::fuzz::write_file(file, data, size);
    std::string error;
    const auto events = th::SdlEventFile::load(file, error);
    if (!events) {
        if (error.find(file) == std::string::npos) __builtin_trap();
        return 0;
    }
    if (!error.empty() || !events->failure().empty()) __builtin_trap();
    return 0;
}
