#pragma once
// The list of the game's models (data/models/models.toml): each model a name the game asks for,
// its glTF file beside the list, what sort of thing it is, the surface a bullet strikes on it,
// the clips it carries, its triangle budget and, for pieces placed in an arena, its size; and
// which models dress each arena.
#include <glm/glm.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

struct ModelEntry {
    enum class Kind { figure, held, hands, prop, sky };
    enum class Surface { ground, metal, wood, sand, flesh };

    std::string name;
    /// A file name in the list's own folder (never a path).
    std::string file;
    Kind kind = Kind::prop;
    Surface surface = Surface::ground;
    /// Clip names the model carries, as the game plays them.
    std::vector<std::string> animations;
    /// Most triangles the model may have.
    int max_triangles = 0;
    /// Width (x), height (y) and depth (z) in metres of a piece placed in an arena, when it has
    /// one: the game scales the piece to the block it dresses.
    std::optional<glm::vec3> size;
};

/// How an arena is dressed: its sky, the ground tile laid over its floor, the segment run along
/// its walls, its soldiers' look and the props its cover blocks may be drawn as.
struct ArenaDressing {
    std::string arena;
    std::string sky, floor, wall, soldier;
    std::vector<std::string> cover;
};

class ModelManifest {
  public:
    /// The model called `name`, or nothing.
    const ModelEntry* find(std::string_view name) const;
    const std::vector<ModelEntry>& models() const { return models_; }
    /// The dressing of the arena called `arena`, or nothing.
    const ArenaDressing* dressing(std::string_view arena) const;
    const std::vector<ArenaDressing>& dressings() const { return dressings_; }
    /// The folder the list was read from: the models' files lie in it.
    const std::filesystem::path& folder() const { return folder_; }
    /// The file of `entry`, in the list's folder.
    std::filesystem::path path_of(const ModelEntry& entry) const { return folder_ / entry.file; }

    /// Reads a list. A malformed one (a field missing or of the wrong type, an unknown kind or
    /// surface, a file that is not a plain `.glb` name, a name given twice, an arena dressed with
    /// a model the list lacks or of the wrong kind) yields nothing and one message in `error`
    /// naming the file, the line and the field.
    static std::optional<ModelManifest> load(const std::filesystem::path& file, std::string& error);

  private:
    std::vector<ModelEntry> models_;
    std::vector<ArenaDressing> dressings_;
    std::filesystem::path folder_;
};

/// The shipped list (models/models.toml under the game's data folder).
std::filesystem::path model_manifest_file();

/// The word the list uses for `s` ("ground", "metal", ...).
std::string_view surface_name(ModelEntry::Surface s);

} // namespace th
