/*
 * Asks the page to save the folder when its files differ from the last snapshot, going by name,
 * size and modification time, not by contents.
 */
#include "platform/backends/web/web_storage.h"

#include <emscripten.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace th {

namespace {

// Size and modification time of every file in the folder.
using Snapshot = std::map<std::string, std::pair<long long, long long>>;

Snapshot snapshot() {
    Snapshot out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(WebStorage::folder, ec)) {
        struct stat st {};
        // A file that vanishes between the listing and this call is left out.
        if (::stat(entry.path().c_str(), &st) != 0) continue;
        out[entry.path().filename().string()] = {
            static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return out;
}

} // namespace

bool WebStorage::persistent() {
    // clang-format off
    return EM_ASM_INT({ return (Module.thStorage && Module.thStorage.state == "persistent") ? 1 : 0; }) == 1;
    // clang-format on
}

void WebStorage::write_through_if_changed() {
    if (!persistent()) return;
    // Taken once, on the first call that finds storage persistent; later calls compare against it.
    static Snapshot last = snapshot();
    Snapshot now = snapshot();
    if (now == last) return;
    last = std::move(now);
    // clang-format off
    EM_ASM({ if (Module.thWriteThrough) Module.thWriteThrough(); });
    // clang-format on
}

} // namespace th
