#pragma once
// The arenas levels are fought in (data/arenas.toml), read when the gameplay scene is assembled:
// each a walled ground of its own size with its cover, its spawn markers, the two places of the
// first level's tutorial, and its light and air.
#include "platform/app/scene_lighting.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace th {

struct ArenaCover {
    /// Centre on the ground (x, z), metres.
    glm::vec2 at{0.0f};
    /// Width (x), height and depth (z).
    glm::vec3 size{1.0f};
    /// Its own colour, if it has one (the surface's colour of the light otherwise).
    std::optional<glm::vec3> colour;
};

/// How an arena sounds.
struct ArenaSound {
    /// What its ground is made of, for steps and bullets ("dirt" or "concrete").
    std::string ground = "dirt";
    /// The room's reverb preset ("outdoors", "street", "hall"; empty for none).
    std::string room;
    /// The clip of its air, looped through the level (empty for none).
    std::string ambience;
};

struct Arena {
    std::string name;
    /// Across (x) and deep (z) inside the walls, metres; the middle is at the origin.
    glm::vec2 size{90.0f, 90.0f};
    float wall_height = 4.0f;
    std::vector<ArenaCover> cover;
    /// Spawn markers on the ground (x, z), each facing the middle.
    std::vector<glm::vec2> markers;
    /// Where the first level's tutorial puts the player and his one enemy.
    glm::vec2 tutorial_player{0.0f, -20.0f};
    glm::vec2 tutorial_enemy{0.0f, 4.0f};
    Lighting light;
    /// The same arena at dusk, as the main menu stands over it (a painted sky), if it has one.
    std::optional<Lighting> dusk;
    ArenaSound sound;
};

/// Reads the arenas. A malformed file, or one whose arena has cover or a marker outside its
/// walls or fewer than two markers, yields nothing and one message in `error` naming the file,
/// the line and the field.
std::optional<std::vector<Arena>> load_arenas(const std::filesystem::path& file,
                                              std::string& error);
/// The same, read once per process and shared: parsed again only when the file's bytes change.
std::shared_ptr<const std::vector<Arena>> shared_arenas(const std::filesystem::path& file,
                                                        std::string& error);

/// The shipped arenas (data/arenas.toml under the game's data folder).
std::filesystem::path arena_data_file();

/// The arena called `name`; the first one (logged) when there is none of that name.
const Arena& arena_named(const std::vector<Arena>& arenas, const std::string& name);

} // namespace th
