/*
 * Appends memory readings to a CSV: `open` writes the header and keeps the path once that worked,
 * and `level_started` adds to that path.
 */
#include "app/memory_log.h"

#include "platform/app/memory_use.h"
#include "platform/core/local_file.h"

#include <fmt/format.h>

namespace th {

bool MemoryLog::open(const std::filesystem::path& file, std::string& error) {
    std::string why;
    if (!replace_local_file(file, "run_level,level,resident_kb,heap_kb\n", why)) {
        error = "cannot write the memory log " + why;
        return false;
    }
    file_ = file;
    return true;
}

void MemoryLog::level_started(int level) {
    // The first failed append stops the log for good, so `failure_` keeps that first reason.
    if (file_.empty() || !failure_.empty()) return;
    const MemoryUse m = MemoryUse::now();
    std::string why;
    if (!append_local_file(
            file_, fmt::format("{},{},{},{}\n", ++started_, level, m.resident_kb, m.heap_kb), why))
        failure_ = "cannot write the memory log " + why;
}

} // namespace th
