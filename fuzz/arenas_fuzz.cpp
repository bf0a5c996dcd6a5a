// The arenas, as any text a changed data/arenas.toml may hold: read by the loader the gameplay
// scene uses, refused with a reason or accepted with everything inside its arena's walls.
#include "quiet.h"
#include "scenes/gameplay/arena_data.h"
#include "scratch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool inside(const th::Arena& a, glm::vec2 p) {
    return std::abs(p.x) < a.size.x * 0.5f && std::abs(p.y) < a.size.y * 0.5f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    static const std::filesystem::path file = th::fuzz::scratch_folder() / "arenas.toml";
    th::fuzz::write_file(file, data, size);
    std::string error;
    const auto arenas = th::load_arenas(file, error);
    if (!arenas) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const th::Arena& a : *arenas) {
        if (a.name.empty() || !(a.size.x >= 10.0f && a.size.y >= 10.0f) ||
            !std::isfinite(a.wall_height) || a.markers.size() < 2 ||
            !inside(a, a.tutorial_player) || !inside(a, a.tutorial_enemy))
            __builtin_trap();
        for (const glm::vec2 m : a.markers)
            if (!inside(a, m)) __builtin_trap();
        for (const th::ArenaCover& c : a.cover)
            if (!inside(a, c.at) || !(c.size.x > 0.0f && c.size.y > 0.0f && c.size.z > 0.0f))
                __builtin_trap();
    }
    if (!arenas->empty() && &th::arena_named(*arenas, arenas->front().name) != &arenas->front())
        __builtin_trap();
    return 0;
}
