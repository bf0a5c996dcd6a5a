#pragma once
// Storage for components: size-classed slabs, so that behaviours of one class made one after the
// other sit next to each other in memory and the frame walk over them streams through the cache.
// Main thread only, like the rest of the scene. Sanitizer builds use the general heap instead so
// that use-after-free of a component is still caught.
#include <cstddef>

namespace th {

class ComponentPool {
public:
    /// Storage for one component of `size` bytes (at least 16-byte aligned).
    static void* allocate(std::size_t size);
    /// Returns storage from `allocate` of the same `size`.
    static void release(void* p, std::size_t size) noexcept;
};

} // namespace th
