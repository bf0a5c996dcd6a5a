#pragma once
// Storage for components: size-classed slabs, so that behaviours of one class made one after the
// other sit next to each other in memory and the frame walk over them streams through the cache.
// Main thread only, like the rest of the scene. Sanitizer builds use the general heap instead so
// that use-after-free of a component is still caught.
#include <cstddef>

namespace th {

class ComponentPool {
  public:
    /// True in builds with the address sanitizer (GCC's and clang's), which get the general heap.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool address_sanitizer = true;
#else
    static constexpr bool address_sanitizer = false;
#endif
#else
    static constexpr bool address_sanitizer = false;
#endif

    /// Storage for one component of `size` bytes (at least 16-byte aligned).
    static void* allocate(std::size_t size);
    /// Returns storage from `allocate` of the same `size`.
    static void release(void* p, std::size_t size) noexcept;
};

} // namespace th
