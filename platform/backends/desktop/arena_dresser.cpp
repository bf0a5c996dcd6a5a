/*
 * Turns scene objects and their box colliders into model instances at the end of a WorldScene's
 * model list. dress() loads the model list on its first call, measures the box in world space,
 * picks a branch by the object's name and hands place() a frame and a wanted size. place() scales
 * the model to that size and copies in its rest pose from a shared cache. open_crate() then
 * re-poses the last model in the scene, so it has to follow place() directly.
 */
#include "platform/backends/desktop/arena_dresser.h"

#include "platform/backends/desktop/model_library.h"
#include "platform/backends/desktop/world_scene.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace th {

namespace {

bool starts(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

std::string ArenaDresser::prop_for(const ModelManifest& list, const ArenaDressing& dressing,
                                   const std::string& name, glm::vec3 size, bool coloured) {
    const float length = std::max(size.x, size.z);
    // Containers are settled here and skipped by the search below, so a low or uncoloured block
    // does not get one.
    if (coloured && size.y >= 2.5f &&
        std::find(dressing.cover.begin(), dressing.cover.end(), "container") !=
            dressing.cover.end())
        return "container";
    std::string best;
    float best_score = 1e30f;
    const size_t salt = std::hash<std::string>{}(name);
    for (size_t i = 0; i < dressing.cover.size(); ++i) {
        const ModelEntry* e = list.find(dressing.cover[i]);
        if (!e || !e->size || dressing.cover[i] == "container") continue;
        // The floors keep both quotients finite; a block of zero height scores infinity, fails the
        // 1e30 test and gets no prop.
        const float h = std::max(e->size->y, 0.05f),
                    l = std::max(std::max(e->size->x, e->size->z), 0.05f);
        // Nearest in height, then in length; a little of the block's own name breaks ties.
        const float score = std::abs(std::log(size.y / h)) + 0.3f * std::abs(std::log(length / l)) +
                            0.01f * static_cast<float>((salt + i) % 7);
        if (score < best_score) {
            best_score = score;
            best = dressing.cover[i];
        }
    }
    return best;
}

// Both caches are filled together, keyed by the model's address, so once this has returned
// rest_joints_ has the model's entry too; callers read it right after.
const std::vector<glm::mat4>& ArenaDresser::rest(const GltfModel& m) {
    auto it = rest_nodes_.find(&m);
    if (it != rest_nodes_.end()) return it->second;
    std::vector<glm::mat4> nodes, joints;
    m.pose({}, nodes, joints);
    rest_joints_[&m] = joints;
    return rest_nodes_[&m] = nodes;
}

bool ArenaDresser::place(WorldScene& scene, ModelLibrary& library, const std::string& name,
                         const glm::mat4& frame, glm::vec3 size, glm::vec3 tint) {
    const ModelEntry* entry = manifest_ ? manifest_->find(name) : nullptr;
    const GltfModel* model = entry ? library.get(name) : nullptr;
    if (!model) return false;
    const glm::vec3 unit = entry->size.value_or(glm::vec3(1.0f));
    // A model listed as 2 by 1 by 0.5 and wanted at 3 by 1 by 1 is scaled by 1.5, 1 and 2; the
    // floor of 0.01 keeps a flat model from dividing by zero. With no listed size, the wanted size
    // is itself the scale.
    const glm::vec3 scale = size / glm::max(unit, glm::vec3(0.01f));
    WorldModel w;
    w.model = model;
    w.world = GltfModel::to_world(glm::scale(frame, scale));
    w.nodes = rest(*model);
    w.joints = rest_joints_[model];
    w.tint = tint;
    scene.models.push_back(std::move(w));
    return true;
}

void ArenaDresser::open_crate(WorldScene& scene, const SceneObject& crate, double now) {
    openings_.erase(std::remove_if(openings_.begin(), openings_.end(),
                                   [](const Opening& o) { return !o.crate; }),
                    openings_.end());
    auto it = std::find_if(openings_.begin(), openings_.end(),
                           [&](const Opening& o) { return o.crate.get() == &crate; });
    // Open once what it holds shows (the ammunition boxes below it).
    bool open = false;
    for (const auto& child : crate.children())
        open = open || child->active_in_hierarchy();
    if (!open) {
        // Forgetting a shut crate lets its next opening start from the clip's beginning.
        if (it != openings_.end()) openings_.erase(it);
        return;
    }
    // A clock that stands before the recorded moment begins the opening anew.
    if (it == openings_.end() || now < it->at) {
        if (it != openings_.end()) openings_.erase(it);
        openings_.push_back({Handle<const SceneObject>(&crate), now, 0.0f});
        it = openings_.end() - 1;
    }
    WorldModel& w = scene.models.back();
    const int clip = w.model->clip("open");
    if (clip < 0) return;
    // The lid stays up at the clip's last key.
    it->shown = std::min(static_cast<float>(now - it->at),
                         w.model->clips[static_cast<size_t>(clip)].duration);
    // The pose goes into the scene's own copy, so the cached rest pose is unchanged. Opened at
    // 12.0 with a clip of 0.8 seconds, the crate shows 0.5 at 12.5 and 0.8 from 12.8 on.
    w.model->pose({{clip, it->shown, 1.0f}}, w.nodes, w.joints);
}

float ArenaDresser::crate_opening(const SceneObject& crate) const {
    for (const Opening& o : openings_)
        if (o.crate.get() == &crate) return o.shown;
    return -1.0f;
}

bool ArenaDresser::place_at(WorldScene& scene, ModelLibrary& library, const std::string& name,
                            const SceneObject& o) {
    const GltfModel* model = library.get(name);
    if (!model) return false;
    WorldModel w;
    w.model = model;
    w.world = GltfModel::to_world(o.transform().local_to_world());
    w.nodes = rest(*model);
    w.joints = rest_joints_[model];
    scene.models.push_back(std::move(w));
    return true;
}

bool ArenaDresser::dress(WorldScene& scene, ModelLibrary& library, const SceneObject& o,
                         const BoxCollider& box, const std::optional<glm::vec4>& colour,
                         const std::string& look, double now) {
    if (!tried_) {
        // Set before loading, so a failed load is logged once and not tried again.
        tried_ = true;
        std::string error;
        manifest_ = ModelManifest::load(model_manifest_file(), error);
        if (!manifest_) log_warning("the arena is drawn without its models: {}", error);
    }
    if (!manifest_) return false;
    const std::string& name = o.name();
    const auto half = box.world_half_axes();
    const glm::vec3 centre = box.world_center();
    glm::vec3 size(2.0f * glm::length(half[0]), 2.0f * glm::length(half[1]),
                   2.0f * glm::length(half[2]));
    // Normalising a zero axis would give NaN, so a collapsed side falls back to the world axis.
    glm::vec3 x = glm::length(half[0]) > 1e-5f ? glm::normalize(half[0]) : glm::vec3(1, 0, 0);
    glm::vec3 z = glm::length(half[2]) > 1e-5f ? glm::normalize(half[2]) : glm::vec3(0, 0, 1);
    const glm::vec3 foot = centre - glm::vec3(0, size.y * 0.5f, 0);
    // The up column is fixed to world up; the box's own second axis gives the height but not the
    // lean.
    const auto frame_at = [&](glm::vec3 at, glm::vec3 ax, glm::vec3 az) {
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(ax, 0);
        m[1] = glm::vec4(0, 1, 0, 0);
        m[2] = glm::vec4(az, 0);
        m[3] = glm::vec4(at, 1);
        return m;
    };
    const SceneObject* parent = o.parent();
    const bool in_arena = parent && parent->name() == "World" && !parent->parent();
    // Crates and ammunition boxes are matched before the in_arena test, so they are dressed
    // wherever they hang in the scene.
    if (name == "SupplyCrate") {
        if (!place(scene, library, "supply_crate", frame_at(foot, x, z), size, glm::vec3(1.0f)))
            return false;
        open_crate(scene, o, now);
        return true;
    }
    if (starts(name, "AmmoBox"))
        return place(scene, library, "ammo_box", frame_at(foot, x, z), size, glm::vec3(1.0f));
    if (!in_arena) return false;
    const ArenaDressing* dressing = manifest_->dressing(look.empty() ? "yard" : look);
    if (!dressing) return false;
    if (name == "Ground") {
        const ModelEntry* tile = manifest_->find(dressing->floor);
        if (!tile || !tile->size) return false;
        // One tile stretched over the ground, its pictures repeated as the tiles would be.
        const glm::vec2 step(tile->size->x, tile->size->z);
        const glm::vec3 top = centre + glm::vec3(0, size.y * 0.5f, 0);
        // A ground of 41 by 30 with tiles of 4 by 3 repeats the picture 10 by 10 times; the
        // minimum of 1 covers a ground smaller than half a tile.
        const glm::vec2 repeats =
            glm::max(glm::round(glm::vec2(size.x, size.z) / step), glm::vec2(1.0f));
        if (!place(scene, library, dressing->floor, frame_at(top, {1, 0, 0}, {0, 0, 1}),
                   {size.x, tile->size->y, size.z}, glm::vec3(1.0f)))
            return false;
        scene.models.back().uv_scale = repeats;
        scene.models.back().shadow = false;
        return true;
    }
    if (starts(name, "Wall")) {
        const ModelEntry* segment = manifest_->find(dressing->wall);
        if (!segment || !segment->size) return false;
        // Along the wall's length, its front toward the arena's middle.
        glm::vec3 along = size.x >= size.z ? x : z;
        const float length = std::max(size.x, size.z), depth = std::min(size.x, size.z);
        glm::vec3 front = glm::normalize(glm::vec3(-foot.x, 0, -foot.z));
        // When the middle lies within about 26 degrees of the wall's own line, little would be
        // left after the subtraction below, so a perpendicular is taken instead.
        if (std::abs(glm::dot(front, along)) > 0.9f) front = glm::cross(along, glm::vec3(0, 1, 0));
        front = glm::normalize(front - along * glm::dot(front, along));
        // Rebuilt from up and front so the frame is right-handed and the segments are not
        // mirrored. A flipped sign does no harm, as they are laid evenly about the foot.
        along = glm::cross(glm::vec3(0, 1, 0), front);
        // A wall 10 m long with 3 m segments gets 3 of 3.33 m each, centred at -3.33, 0 and 3.33
        // along it.
        const int n = std::max(1, static_cast<int>(std::lround(length / segment->size->x)));
        const float each = length / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const glm::vec3 at =
                foot + along * ((static_cast<float>(i) + 0.5f) * each - length * 0.5f);
            if (!place(scene, library, dressing->wall, frame_at(at, along, front),
                       {each, size.y, depth}, glm::vec3(1.0f)))
                return false;
        }
        return true;
    }
    if (starts(name, "Cover")) {
        const std::string prop = prop_for(*manifest_, *dressing, name, size, colour.has_value());
        if (prop.empty()) return false;
        // Length along the prop's own x: turned a quarter when the block is deeper than wide.
        if (size.z > size.x) {
            std::swap(size.x, size.z);
            // Negating the old x keeps the frame right-handed after the quarter turn.
            const glm::vec3 t = x;
            x = z;
            z = -t;
        }
        const glm::vec3 tint = prop == "container" && colour ? glm::vec3(*colour) : glm::vec3(1.0f);
        return place(scene, library, prop, frame_at(foot, x, z), size, tint);
    }
    return false;
}

} // namespace th
