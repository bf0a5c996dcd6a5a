#pragma once
// What the process holds in memory at one moment: its resident pages, and the heap it has asked
// for and not given back. The first is what the system sees; the second leaves out what the
// allocator keeps for later (freed pages it holds on to, its own books), so the two together tell
// the program's own growth from the allocator's.
#include <cstdint>

namespace th {

struct MemoryUse {
    /// Resident set, kB (-1 when it cannot be read).
    int64_t resident_kb = -1;
    /// Bytes allocated and not yet freed, kB. In a build with a sanitizer, whose allocator stands
    /// in for the C library's, they are counted through the sanitizer's allocation hooks from the
    /// program's start; otherwise the C library's own figure.
    int64_t heap_kb = -1;

    static MemoryUse now();
};

} // namespace th
