#pragma once
// A quick hash of short texts (saved-state keys, tags) for the lookups that run every frame: eight
// bytes at a time and inlined, where the library's own hash is a call that walks the text in
// pieces. Not for anything kept or compared between runs.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace th {

/// The hash of `text`; equal texts hash alike.
inline uint64_t text_hash(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xFF51AFD7ED558CCDull);
    auto mix = [&h](uint64_t w) {
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    if (n >= 8) {
        for (; n > 8; p += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            mix(w);
        }
        // The last eight bytes, overlapping the ones before when the length is not a multiple.
        uint64_t w;
        std::memcpy(&w, p + n - 8, 8);
        mix(w);
    } else {
        uint64_t w = 0;
        for (size_t i = 0; i < n; ++i)
            w |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
        mix(w);
    }
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

} // namespace th
