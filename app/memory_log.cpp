/*
 * Appends one flushed CSV row per level start to a file that has to be opened first; without an
 * open file nothing is written.
 */
#include "app/memory_log.h"

#include "platform/app/memory_use.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace th {

bool MemoryLog::open(const std::filesystem::path& file, std::string& error) {
    out_.open(file, std::ios::trunc);
    if (!out_) {
        error = fmt::format("cannot write the memory log {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    out_ << "run_level,level,resident_kb,heap_kb\n";
    out_.flush();
    return true;
}

void MemoryLog::level_started(int level) {
    if (!out_.is_open()) return;
    const MemoryUse m = MemoryUse::now();
    out_ << fmt::format("{},{},{},{}\n", ++started_, level, m.resident_kb, m.heap_kb);
    // Flushing after each row keeps the rows so far if the process dies later.
    out_.flush();
}

} // namespace th
