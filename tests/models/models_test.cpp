// The shipped models: every model the list names is there, loads as glTF, keeps its budget, holds
// its pictures inside, carries the clips the game plays and the joints the game looks for, stands
// in the axes the game draws in, and the folder stays small enough to ship.
#include "platform/assets/model_manifest.h"
#include "scenes/gameplay/arena_data.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace th {
namespace {

const ModelManifest& manifest() {
    // The list is read once, on first use, and shared by every test in the run.
    static const ModelManifest m = [] {
        std::string error;
        auto loaded = ModelManifest::load(model_manifest_file(), error);
        if (!loaded) ADD_FAILURE() << error;
        // After a failed load the callers still get a valid, empty list. The failure is recorded
        // once, against the test that asked first.
        return loaded ? *loaded : ModelManifest{};
    }();
    return m;
}

bool load(const std::filesystem::path& path, tinygltf::Model& model, std::string& problem) {
    tinygltf::TinyGLTF loader;
    std::string warn;
    const bool ok = loader.LoadBinaryFromFile(&model, &problem, &warn, path.string());
    // A load that succeeds with a warning still returns true but leaves the warning in `problem`,
    // so a caller can accept it or insist on an empty text.
    if (ok && !warn.empty()) problem = warn;
    return ok;
}

/// The floats of an accessor, whatever its layout in its buffer.
std::vector<float> floats(const tinygltf::Model& m, int accessor) {
    // Negative indices, glTF's "none" in this library, become huge when cast, so at() throws and
    // the test fails instead of reading outside the array.
    const tinygltf::Accessor& a = m.accessors.at(static_cast<size_t>(accessor));
    EXPECT_EQ(a.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    const tinygltf::BufferView& v = m.bufferViews.at(static_cast<size_t>(a.bufferView));
    const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // A stride of zero means the elements are packed tightly, so a three-float element then takes
    // 12 bytes.
    const size_t stride = v.byteStride ? v.byteStride : sizeof(float) * static_cast<size_t>(n);
    // The view's offset into the buffer and the accessor's offset into the view add up.
    const unsigned char* base =
        m.buffers.at(static_cast<size_t>(v.buffer)).data.data() + v.byteOffset + a.byteOffset;
    std::vector<float> out(a.count * static_cast<size_t>(n));
    // Copying one element at a time steps over interleaved data, and memcpy does not mind how the
    // bytes are aligned. The result is packed, with n floats for each element.
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * n], base + i * stride, sizeof(float) * n);
    return out;
}

int triangles(const tinygltf::Model& m) {
    int total = 0;
    // Counting goes by node, because a mesh is drawn once for each node that uses it: one shared
    // by two nodes counts twice, and one no node uses counts nothing.
    for (const tinygltf::Node& node : m.nodes) {
        if (node.mesh < 0) continue;
        for (const tinygltf::Primitive& p :
             m.meshes.at(static_cast<size_t>(node.mesh)).primitives) {
            // An indexed primitive is measured by its indices, any other by its vertices.
            const int count =
                static_cast<int>(m.accessors
                                     .at(static_cast<size_t>(
                                         p.indices >= 0 ? p.indices : p.attributes.at("POSITION")))
                                     .count);
            // A mode of -1 means none was given, which glTF reads as plain triangles. So 36
            // indices make 12 triangles, while a strip or fan of 10 makes 8; points and lines add
            // nothing.
            if (p.mode == TINYGLTF_MODE_TRIANGLES || p.mode == -1)
                total += count / 3;
            else if (p.mode == TINYGLTF_MODE_TRIANGLE_STRIP || p.mode == TINYGLTF_MODE_TRIANGLE_FAN)
                total += count - 2;
        }
    }
    return total;
}

// Gives the index of the first node with that name, or -1, which callers must check or pass on to
// place(), where it throws.
int node_named(const tinygltf::Model& m, const std::string& name) {
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (m.nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// The starting values are glTF's own for a node that leaves a part out: no move, no turn (w comes
// first in the quaternion) and a scale of one.
struct Trs {
    glm::vec3 t{0.0f};
    glm::quat r{1, 0, 0, 0};
    glm::vec3 s{1.0f};
};

/// Every node's place at rest, or at the last key (the first, with `first`) of `clip` when one is
/// given.
std::vector<glm::mat4> world_at_end(const tinygltf::Model& m, const tinygltf::Animation* clip,
                                    bool first = false) {
    std::vector<Trs> local(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const tinygltf::Node& n = m.nodes[i];
        if (n.translation.size() == 3)
            local[i].t = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
        // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
        if (n.rotation.size() == 4)
            local[i].r =
                glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        if (n.scale.size() == 3) local[i].s = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
    }
    if (clip)
        for (const tinygltf::AnimationChannel& c : clip->channels) {
            // Only the key values are needed, not their times, because the pose wanted is exactly
            // a first or last key and nothing is blended.
            const std::vector<float> out =
                floats(m, clip->samplers.at(static_cast<size_t>(c.sampler)).output);
            Trs& l = local.at(static_cast<size_t>(c.target_node));
            const size_t k = c.target_path == "rotation" ? 4 : 3;
            // n is one past the end of the chosen key. A rotation with 30 keys holds 120 floats,
            // so the last key is 116 to 119; with `first`, n is 4 and the key is 0 to 3.
            const size_t n = first ? k : out.size();
            // Each channel replaces one part of its joint, so the parts a clip leaves alone keep
            // their place at rest.
            if (c.target_path == "translation")
                l.t = glm::vec3(out[n - 3], out[n - 2], out[n - 1]);
            else if (c.target_path == "rotation")
                l.r = glm::quat(out[n - 1], out[n - 4], out[n - 3], out[n - 2]);
            else if (c.target_path == "scale")
                l.s = glm::vec3(out[n - 3], out[n - 2], out[n - 1]);
        }
    // glTF lists children but not parents, so the links are turned round here; -1 marks a root.
    std::vector<int> parent(m.nodes.size(), -1);
    for (size_t i = 0; i < m.nodes.size(); ++i)
        for (int c : m.nodes[i].children)
            parent.at(static_cast<size_t>(c)) = static_cast<int>(i);
    std::vector<glm::mat4> world(m.nodes.size());
    std::vector<bool> done(m.nodes.size(), false);
    // Works out a node's parent first, since a parent may come later in the list than its child,
    // and `done` keeps each node from being worked out twice. The returned references stay good
    // because `world` has its full size from the start.
    std::function<const glm::mat4&(size_t)> at = [&](size_t i) -> const glm::mat4& {
        if (!done[i]) {
            const Trs& l = local[i];
            // Read from the right: scale, then turn, then move, the order glTF sets for a node.
            const glm::mat4 own = glm::translate(glm::mat4(1.0f), l.t) * glm::mat4_cast(l.r) *
                                  glm::scale(glm::mat4(1.0f), l.s);
            world[i] = parent[i] < 0 ? own : at(static_cast<size_t>(parent[i])) * own;
            done[i] = true;
        }
        return world[i];
    };
    for (size_t i = 0; i < m.nodes.size(); ++i)
        at(i);
    return world;
}

glm::vec3 place(const std::vector<glm::mat4>& world, int node) {
    // The fourth column of the matrix is the node's position. A node of -1, from a joint that was
    // not found, makes at() throw and fails the test.
    return glm::vec3(world.at(static_cast<size_t>(node))[3]);
}

// The pointer leads into the model, so the model must outlive it; null means there is no such
// clip.
const tinygltf::Animation* clip_named(const tinygltf::Model& m, const std::string& name) {
    for (const tinygltf::Animation& a : m.animations)
        if (a.name == name) return &a;
    return nullptr;
}

/// The joints the game finds by name in each kind of model.
const std::map<ModelEntry::Kind, std::vector<std::string>> joints{
    {ModelEntry::Kind::figure,
     {"root", "hips", "spine", "chest", "head", "hand.L", "hand.R", "rifle", "muzzle", "thigh.L",
      "thigh.R"}},
    {ModelEntry::Kind::held,
     {"root", "weapon", "hand.L", "hand.R", "mag", "bolt", "muzzle", "eject", "sight"}},
    {ModelEntry::Kind::hands, {"root", "kit", "hand.L", "hand.R"}},
};

TEST(Models, EveryListedModelLoadsKeepsItsBudgetAndHoldsItsPictures) {
    const ModelManifest& list = manifest();
    ASSERT_FALSE(list.models().empty());
    for (const ModelEntry& e : list.models()) {
        SCOPED_TRACE(e.name);
        tinygltf::Model m;
        std::string problem;
        // A model that does not load ends the whole test, so the ones listed after it are not
        // looked at.
        ASSERT_TRUE(load(list.path_of(e), m, problem)) << problem;
        // Because load() passes warnings on through `problem`, a model that loads with a warning
        // fails here as well.
        EXPECT_TRUE(problem.empty()) << problem;
        const int tris = triangles(m);
        EXPECT_GT(tris, 0);
        EXPECT_LE(tris, e.max_triangles);
        ASSERT_FALSE(m.materials.empty());
        for (const tinygltf::Image& img : m.images) {
            EXPECT_TRUE(img.uri.empty()) << "a picture outside the file: " << img.uri;
            // A picture kept inside the file has a buffer view and no address of its own.
            EXPECT_GE(img.bufferView, 0);
            EXPECT_LE(std::max(img.width, img.height), 1024) << img.name;
        }
        for (const tinygltf::Material& mat : m.materials)
            EXPECT_GE(mat.pbrMetallicRoughness.baseColorTexture.index, 0)
                << mat.name << " has no texture";
    }
}

TEST(Models, EveryListedClipIsThereAndMovesSomething) {
    const ModelManifest& list = manifest();
    for (const ModelEntry& e : list.models()) {
        tinygltf::Model m;
        std::string problem;
        ASSERT_TRUE(load(list.path_of(e), m, problem)) << e.name << ": " << problem;
        for (const std::string& name : e.animations) {
            SCOPED_TRACE(e.name + " " + name);
            const tinygltf::Animation* clip = clip_named(m, name);
            ASSERT_NE(clip, nullptr) << "no clip";
            float length = 0.0f;
            bool moves = false;
            for (const tinygltf::AnimationChannel& c : clip->channels) {
                const tinygltf::AnimationSampler& s =
                    clip->samplers.at(static_cast<size_t>(c.sampler));
                const std::vector<float> times = floats(m, s.input);
                // The clip lasts as long as its longest channel; the times in a channel rise, so
                // the last is the largest.
                length = std::max(length, times.back());
                const std::vector<float> out = floats(m, s.output);
                // Floats per key: 30 keys with 120 floats give 4, a rotation.
                const size_t k = out.size() / times.size();
                // Each later key is compared with the first, component by component: with k = 4,
                // float 9 is set against float 1. Going back to the first key instead of the one
                // before also catches a slow drift.
                for (size_t i = k; i < out.size() && !moves; ++i)
                    moves = std::abs(out[i] - out[i % k]) > 1e-3f;
            }
            EXPECT_GT(length, 0.05f);
            EXPECT_TRUE(moves) << "every key is the same pose";
        }
        // Kinds with no entry in the table need no named joints or skeleton, so they skip these
        // checks.
        if (joints.count(e.kind)) {
            SCOPED_TRACE(e.name);
            ASSERT_EQ(m.skins.size(), 1u) << "one skeleton";
            for (const std::string& j : joints.at(e.kind))
                EXPECT_GE(node_named(m, j), 0) << "no joint " << j;
            // Every clip turns and moves every joint, so any two clips blend joint by joint.
            for (const std::string& name : e.animations) {
                const tinygltf::Animation* clip = clip_named(m, name);
                if (!clip) continue;
                for (int joint : m.skins[0].joints) {
                    bool turns = false, moves = false;
                    for (const tinygltf::AnimationChannel& c : clip->channels)
                        if (c.target_node == joint) {
                            // One channel carries one kind of change, so the flags gather over all
                            // the channels that target this joint.
                            turns |= c.target_path == "rotation";
                            moves |= c.target_path == "translation";
                        }
                    EXPECT_TRUE(turns && moves)
                        << name << " leaves " << m.nodes[static_cast<size_t>(joint)].name;
                }
            }
            for (const tinygltf::Mesh& mesh : m.meshes)
                for (const tinygltf::Primitive& p : mesh.primitives) {
                    EXPECT_TRUE(p.attributes.count("JOINTS_0") && p.attributes.count("WEIGHTS_0"))
                        << "not skinned";
                }
        }
    }
}

/// The lowest and highest corner of every mesh's positions at rest.
std::pair<glm::vec3, glm::vec3> bounds(const tinygltf::Model& m) {
    // The corners start inside out, so the first mesh sets both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const tinygltf::Mesh& mesh : m.meshes)
        for (const tinygltf::Primitive& p : mesh.primitives) {
            const tinygltf::Accessor& a =
                m.accessors.at(static_cast<size_t>(p.attributes.at("POSITION")));
            // glTF requires a position accessor to state its lowest and highest values, so no
            // vertices need reading. These are the mesh's own coordinates, before any node moves
            // it.
            lo = glm::min(lo, glm::vec3(a.minValues[0], a.minValues[1], a.minValues[2]));
            hi = glm::max(hi, glm::vec3(a.maxValues[0], a.maxValues[1], a.maxValues[2]));
        }
    return {lo, hi};
}

TEST(Models, SoldiersStandOnTheirFeetFacingForwardAndLieDownWhenTheyDie) {
    const ModelManifest& list = manifest();
    int soldiers = 0;
    for (const ModelEntry& e : list.models()) {
        if (e.kind != ModelEntry::Kind::figure) continue;
        SCOPED_TRACE(e.name);
        ++soldiers;
        tinygltf::Model m;
        std::string problem;
        ASSERT_TRUE(load(list.path_of(e), m, problem)) << problem;
        const auto [lo, hi] = bounds(m);
        // glTF lengths are metres, so the soles may lie up to 2 cm off the ground.
        EXPECT_NEAR(lo.y, 0.0f, 0.02f) << "the origin is at his feet";
        EXPECT_GT(hi.y, 1.7f);
        EXPECT_LT(hi.y, 2.0f);
        const std::vector<glm::mat4> rest = world_at_end(m, nullptr);
        const glm::vec3 muzzle = place(rest, node_named(m, "muzzle"));
        EXPECT_GT(muzzle.z, 0.6f) << "he faces +Z, his rifle ahead of him";
        // With +Y up and the figure facing +Z, his right is towards -X, so a mirrored model fails
        // here.
        EXPECT_LT(place(rest, node_named(m, "hand.R")).x, 0.0f) << "his right hand is on -X";
        std::set<std::string> deaths;
        for (const tinygltf::Animation& a : m.animations)
            if (a.name.rfind("death", 0) == 0) {
                deaths.insert(a.name);
                // The pose at the last key is the one he is left lying in.
                const std::vector<glm::mat4> end = world_at_end(m, &a);
                EXPECT_LT(place(end, node_named(m, "head")).y, 0.45f)
                    << a.name << " ends with him on the ground";
                EXPECT_LT(place(end, node_named(m, "hips")).y, 0.4f) << a.name;
            }
        EXPECT_GE(deaths.size(), 2u) << "two deaths at least";
        // Every clip but the deaths ends as it starts, so it loops or hands back cleanly.
        for (const tinygltf::Animation& a : m.animations) {
            if (deaths.count(a.name)) continue;
            const int head = node_named(m, "head");
            // The head stands for the whole body: it hangs from the joints below it, so drift in
            // any of them tends to show there. Its first and last places may differ by 1 cm.
            EXPECT_LT(glm::distance(place(world_at_end(m, &a), head),
                                    place(world_at_end(m, &a, true), head)),
                      0.01f)
                << a.name;
        }
    }
    EXPECT_GE(soldiers, 3) << "a look for every arena";
}

TEST(Models, HeldWeaponsSitBeforeTheEyeAndTheirSightComesOntoItsLine) {
    const ModelManifest& list = manifest();
    int held = 0;
    for (const ModelEntry& e : list.models()) {
        if (e.kind != ModelEntry::Kind::held) continue;
        SCOPED_TRACE(e.name);
        ++held;
        tinygltf::Model m;
        std::string problem;
        ASSERT_TRUE(load(list.path_of(e), m, problem)) << problem;
        const std::vector<glm::mat4> rest = world_at_end(m, nullptr);
        // The eye is at the model's origin looking along +Z, so these positions can be read
        // straight as ahead, below and to the side.
        const glm::vec3 muzzle = place(rest, node_named(m, "muzzle"));
        EXPECT_GT(muzzle.z, 0.3f) << "the barrel points ahead (+Z)";
        EXPECT_LT(muzzle.y, 0.0f) << "held below the eye";
        EXPECT_LT(place(rest, node_named(m, "hand.R")).x, 0.0f) << "the right hand is on -X";
        // The weapon and the hands are meshes of their own, so a shop card can draw the weapon
        // alone.
        for (const char* part : {"gun", "hands"}) {
            const int n = node_named(m, part);
            ASSERT_GE(n, 0) << "no mesh " << part;
            EXPECT_GE(m.nodes[static_cast<size_t>(n)].mesh, 0) << part;
        }
        const tinygltf::Animation* scope = clip_named(m, "scope_in");
        ASSERT_NE(scope, nullptr);
        // The last key of scope_in is the aimed pose. The sight must then lie within 5 mm of the
        // line straight ahead, or the aim would look off centre.
        const glm::vec3 sight = place(world_at_end(m, scope), node_named(m, "sight"));
        EXPECT_NEAR(sight.x, 0.0f, 0.005f) << "aimed, the sight is on the eye's line";
        EXPECT_NEAR(sight.y, 0.0f, 0.005f);
        EXPECT_GT(sight.z, 0.1f);
        const tinygltf::Animation* reload = clip_named(m, "reload");
        ASSERT_NE(reload, nullptr);
        bool mag_moves = false;
        for (const tinygltf::AnimationChannel& c : reload->channels)
            if (c.target_node == node_named(m, "mag") && c.target_path == "translation") {
                const std::vector<float> out =
                    floats(m, reload->samplers.at(static_cast<size_t>(c.sampler)).output);
                // Steps through the keys three floats at a time, so i + 1 is the height and i + 2
                // the depth. A single key with either beyond 0.1 is enough; a purely sideways move
                // does not count.
                for (size_t i = 0; i + 2 < out.size(); i += 3)
                    mag_moves |= std::abs(out[i + 1]) > 0.1f || std::abs(out[i + 2]) > 0.1f;
            }
        EXPECT_TRUE(mag_moves) << "a reload takes the magazine out";
    }
    EXPECT_GE(held, 6) << "the six weapons";
}

TEST(Models, TheHandsBringTheMedicKitUpIntoTheViewAndTakeItAway) {
    const ModelManifest& list = manifest();
    const ModelEntry* e = list.find("hands_medic");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->kind, ModelEntry::Kind::hands);
    ASSERT_NE(list.find("medic_kit"), nullptr) << "the kit they hold";
    tinygltf::Model m;
    std::string problem;
    ASSERT_TRUE(load(list.path_of(*e), m, problem)) << problem;
    const int kit = node_named(m, "kit");
    ASSERT_GE(kit, 0);
    // Held: before the eye, below its line, about the middle of the view.
    const glm::vec3 held = place(world_at_end(m, nullptr), kit);
    EXPECT_GT(held.z, 0.3f);
    EXPECT_LT(held.y, -0.1f);
    EXPECT_GT(held.y, -0.5f);
    EXPECT_LT(std::abs(held.x), 0.2f);
    const tinygltf::Animation* use = clip_named(m, "use");
    ASSERT_NE(use, nullptr);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "as it starts" : "as it ends");
        // If the kit rests at -0.3, it must be lower than -0.55 at both ends, so it neither pops
        // into view nor vanishes from it.
        EXPECT_LT(place(world_at_end(m, use, first), kit).y, held.y - 0.25f) << "below the view";
    }
    for (const char* hand : {"hand.L", "hand.R"}) {
        const glm::vec3 at = place(world_at_end(m, nullptr), node_named(m, hand));
        EXPECT_LT(glm::distance(at, held), 0.3f) << hand << " on the kit";
    }
}

int triangles_of(const ModelManifest& list, const std::string& name) {
    const ModelEntry* e = list.find(name);
    // A name that is not listed costs nothing and raises no failure here, so callers that need the
    // piece must check for it themselves.
    if (!e) return 0;
    tinygltf::Model m;
    std::string problem;
    EXPECT_TRUE(load(list.path_of(*e), m, problem)) << name << ": " << problem;
    return triangles(m);
}

TEST(Models, EveryArenaIsDressedInItsOwnLookAndStaysUnderItsBudget) {
    const ModelManifest& list = manifest();
    std::string error;
    const auto arenas = load_arenas(arena_data_file(), error);
    ASSERT_TRUE(arenas) << error;
    std::set<std::string> looks, skies;
    // What every arena may show besides its own pieces: the yard's sign, the tutorial's crate and
    // its two ammunition boxes, a medic kit, and the air strike's jet with its bombs.
    const int shared = triangles_of(list, "yard_sign") + triangles_of(list, "supply_crate") +
                       2 * triangles_of(list, "ammo_box") + triangles_of(list, "medic_kit") +
                       triangles_of(list, "jet") + 12 * triangles_of(list, "bomb");
    for (const Arena& a : *arenas) {
        SCOPED_TRACE(a.name);
        const ArenaDressing* d = list.dressing(a.name);
        ASSERT_NE(d, nullptr) << "the arena is not dressed";
        // A set drops repeats, so two arenas sharing a look or a sky leave it smaller than the
        // number of arenas, which the last two checks catch.
        looks.insert(d->soldier);
        skies.insert(d->sky);
        const ModelEntry& wall = *list.find(d->wall);
        const ModelEntry& floor = *list.find(d->floor);
        // Wall pieces needed to go right round, rounded up: a 40 by 30 arena with pieces 3 long
        // needs 140 / 3, so 47.
        const int segments =
            static_cast<int>(std::ceil(2.0f * (a.size.x + a.size.y) / wall.size->x));
        // Each side is rounded up on its own, since a part tile is still drawn whole: 40 by 30
        // with 4 by 4 tiles takes 10 * 8 = 80. The arena's second size runs along the floor
        // piece's z.
        const int tiles = static_cast<int>(std::ceil(a.size.x / floor.size->x) *
                                           std::ceil(a.size.y / floor.size->z));
        int heaviest_cover = 0;
        for (const std::string& c : d->cover)
            heaviest_cover = std::max(heaviest_cover, triangles_of(list, c));
        // The most the arena can cost: every cover block drawn as its heaviest prop.
        const int total = segments * triangles_of(list, d->wall) +
                          tiles * triangles_of(list, d->floor) + triangles_of(list, d->sky) +
                          static_cast<int>(a.cover.size()) * heaviest_cover + shared;
        EXPECT_LE(total, 100000);
        // An unlisted wall would count as zero triangles and slip under the limit, so the walls
        // must cost something.
        EXPECT_GT(segments * triangles_of(list, d->wall), 0);
    }
    EXPECT_EQ(looks.size(), arenas->size()) << "a soldier's look of its own in every arena";
    EXPECT_EQ(skies.size(), arenas->size()) << "a sky of its own in every arena";
}

TEST(Models, TheFolderHoldsOnlyListedModelsAndStaysUnderTwentyMegabytes) {
    const ModelManifest& list = manifest();
    std::uintmax_t total = 0;
    for (const auto& f : std::filesystem::directory_iterator(list.folder())) {
        // Everything directly in the folder counts towards the size, not only the models.
        total += f.file_size();
        if (f.path().extension() == ".glb") {
            bool listed = false;
            // Only the file name is compared, so a listed model has to give its file without a
            // folder in front.
            for (const ModelEntry& e : list.models())
                listed |= e.file == f.path().filename().string();
            EXPECT_TRUE(listed) << f.path().filename() << " is not in the list";
        }
    }
    EXPECT_LE(total, 20u * 1024u * 1024u);
}

} // namespace
} // namespace th
