#include "platform/core/component_pool.h"

#include <cstdint>
#include <new>
#include <vector>

namespace th {

namespace {

constexpr bool pooled = !ComponentPool::address_sanitizer;

constexpr std::size_t granule = 16;
// Slabs start on a cache line, so that a component of 64 bytes (a small behaviour) fills one
// line instead of straddling two: the frame walk reads its class pointer and its fields at once.
constexpr std::size_t slab_alignment = 64;
constexpr std::size_t largest = 1024; // larger components go to the general heap
constexpr std::size_t slab_bytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Pools {
    SizeClass classes[largest / granule + 1];
    std::vector<void*> slabs;
    ~Pools() {
        for (void* s : slabs)
            ::operator delete(s, std::align_val_t(slab_alignment));
    }
};

Pools& pools() {
    static Pools p;
    return p;
}

} // namespace

void* ComponentPool::allocate(std::size_t size) {
    if (!pooled || size > largest) return ::operator new(size, std::align_val_t(granule));
    const std::size_t rounded = (size + granule - 1) / granule * granule;
    SizeClass& c = pools().classes[rounded / granule];
    if (c.free) {
        FreeNode* n = c.free;
        c.free = n->next;
        return n;
    }
    // A class that has no slab yet has no cursor: no arithmetic on it until it has one.
    if (!c.cursor || static_cast<std::size_t>(c.end - c.cursor) < rounded) {
        char* slab =
            static_cast<char*>(::operator new(slab_bytes, std::align_val_t(slab_alignment)));
        pools().slabs.push_back(slab);
        c.cursor = slab;
        c.end = slab + slab_bytes;
    }
    void* p = c.cursor;
    c.cursor += rounded;
    return p;
}

void ComponentPool::release(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!pooled || size > largest) {
        ::operator delete(p, std::align_val_t(granule));
        return;
    }
    const std::size_t rounded = (size + granule - 1) / granule * granule;
    SizeClass& c = pools().classes[rounded / granule];
    // The link is written into the released block itself, so its old contents are overwritten.
    FreeNode* n = static_cast<FreeNode*>(p);
    n->next = c.free;
    c.free = n;
}

} // namespace th
