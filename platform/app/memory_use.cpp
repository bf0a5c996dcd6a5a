#include "platform/app/memory_use.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <fstream>

// Present only when a sanitizer runtime is linked in.
extern "C" void __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                              size_t),
                                                          void (*free_hook)(const volatile void*))
    __attribute__((weak));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p) __attribute__((weak));

namespace th {

namespace {

// The leak sanitizer's allocator tells no count of the bytes in use (its figures read 0), so the
// hooks keep one, the same in every sanitizer: what each allocation asked for, less what each
// freed block had asked for.
std::atomic<int64_t> sanitizer_heap_bytes{0};

void count_allocation(const volatile void*, size_t size) {
    sanitizer_heap_bytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
}

void count_free(const volatile void* p) {
    if (p)
        sanitizer_heap_bytes.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)),
                                       std::memory_order_relaxed);
}

const bool counting = [] {
    if (!__sanitizer_install_malloc_and_free_hooks || !__sanitizer_get_allocated_size) return false;
    __sanitizer_install_malloc_and_free_hooks(count_allocation, count_free);
    return true;
}();

} // namespace

MemoryUse MemoryUse::now() {
    MemoryUse m;
    // statm: total and resident pages.
    std::ifstream statm("/proc/self/statm");
    int64_t total = 0, resident = 0;
    if (statm >> total >> resident) m.resident_kb = resident * (sysconf(_SC_PAGESIZE) / 1024);
    if (counting) {
        m.heap_kb = sanitizer_heap_bytes.load(std::memory_order_relaxed) / 1024;
    } else {
        // Bytes in use in the heap's arenas and in blocks mapped on their own.
#ifdef __EMSCRIPTEN__
        // The browser build's allocator keeps the older form.
        const struct mallinfo info = mallinfo();
#else
        const struct mallinfo2 info = mallinfo2();
#endif
        m.heap_kb = static_cast<int64_t>((info.uordblks + info.hblkhd) / 1024);
    }
    return m;
}

} // namespace th
