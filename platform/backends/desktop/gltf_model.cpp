/*
 * Turns a glTF binary into a GltfModel held in plain memory, then blends its clips into matrices
 * on request. GltfModel::load parses the file with tinygltf, copies nodes, pictures, materials,
 * primitives, skin and clips, and converts vertex data, indices, bind matrices and keyframes to
 * floats through read_floats. GltfModel::pose samples the channels of the weighted clips, mixes
 * them per node, and multiplies the results down the tree in order_, which load must have filled
 * first. load itself calls pose once, without clips, to measure the bounds at rest. Indices from
 * the file are range-checked while loading, because pose later uses the stored ones unchecked.
 */
#include "platform/backends/desktop/gltf_model.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <functional>

namespace th {

namespace {

/// Reads accessor `index` as `n` floats an element (integers as they are, or scaled to 0..1
/// where the accessor says they are normalised); empty when the accessor is not there or does
/// not fit in its buffer.
std::vector<float> read_floats(const tinygltf::Model& m, int index, int n) {
    std::vector<float> out;
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return out;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return out;
    const tinygltf::BufferView& view = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) return out;
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(view.buffer)].data;
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (components <= 0 || size <= 0) return out;
    // Elements may be interleaved with other attributes, so the step from one to the next can
    // exceed an element's own size. When no positive stride comes back, elements are taken as
    // tightly packed: three 4-byte floats step by 12.
    const int stride_or = a.ByteStride(view);
    const size_t stride =
        stride_or > 0 ? static_cast<size_t>(stride_or) : static_cast<size_t>(components * size);
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three elements of 12 bytes at
    // stride 32 reach 2 * 32 + 12 = 76 bytes past the start, so a buffer ending there is accepted.
    if (a.count > 0 &&
        start + (a.count - 1) * stride + static_cast<size_t>(components * size) > data.size())
        return out;
    // The output has n floats an element whatever the accessor's own width. Components the
    // accessor lacks stay 0 and surplus ones are ignored, so callers can tell the element count
    // from the size alone.
    out.assign(a.count * static_cast<size_t>(n), 0.0f);
    for (size_t e = 0; e < a.count; ++e) {
        const unsigned char* p = data.data() + start + e * stride;
        for (int c = 0; c < std::min(n, components); ++c) {
            const unsigned char* q = p + c * size;
            float v = 0.0f;
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied bytewise because nothing here guarantees that the address is aligned for
                // a float; the wider integers below are read the same way.
                std::memcpy(&v, q, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // A normalised 255 becomes 1.0, while an unnormalised joint number such as 7 stays
                // 7.0.
                v = *q / (a.normalized ? 255.0f : 1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, q, 2);
                v = s / (a.normalized ? 65535.0f : 1.0f);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t s;
                std::memcpy(&s, q, 4);
                v = static_cast<float>(s);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // The signed range has one more negative value than positive: -128 / 127 is about
                // -1.008, so the result is held at -1.
                v = std::max(static_cast<int8_t>(*q) / 127.0f, -1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, q, 2);
                v = std::max(s / 32767.0f, -1.0f);
                break;
            }
            default:
                // A component type with no case above, such as a 64-bit double, discards the whole
                // read, so callers treat the data as absent instead of using zeros.
                return {};
            }
            out[e * static_cast<size_t>(n) + static_cast<size_t>(c)] = v;
        }
    }
    return out;
}

// The product applies right to left: scale, then rotation, then translation. With scale 2, no
// rotation and translation (1, 0, 0), the point (1, 0, 0) lands at (3, 0, 0).
glm::mat4 local_matrix(const GltfModel::Node& n) {
    return glm::translate(glm::mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) *
           glm::scale(glm::mat4(1.0f), n.scale);
}

/// The value of `c` at `t` (held at the ends), into `out` (3 or 4 floats).
void sample(const GltfModel::Channel& c, float t, float* out) {
    // The stride through the values depends on the path, so the channel must hold exactly n floats
    // for each time. load drops channels that break this, and nothing here checks it again.
    const int n = c.path == GltfModel::Channel::Path::rotation ? 4 : 3;
    const size_t keys = c.times.size();
    const auto value = [&](size_t k) { return &c.values[k * static_cast<size_t>(n)]; };
    // With no keys, out is left unwritten; load keeps no channel without times, so pose does not
    // meet this case.
    if (keys == 0) return;
    if (t <= c.times.front() || keys == 1) {
        std::copy_n(value(0), n, out);
        return;
    }
    if (t >= c.times.back()) {
        std::copy_n(value(keys - 1), n, out);
        return;
    }
    // upper_bound finds the first key later than t, and the one before it starts the segment. With
    // times 0, 1, 3 and t = 2 it finds index 2, so k = 1 and the fraction is (2 - 1) / 2 = 0.5.
    // The times must ascend, and the two end tests above ensure that key k + 1 exists.
    const size_t k =
        static_cast<size_t>(std::upper_bound(c.times.begin(), c.times.end(), t) - c.times.begin()) -
        1;
    const float span = c.times[k + 1] - c.times[k];
    // A stepped channel keeps the fraction at 0 and so holds key k until the next key is reached.
    // The span test also avoids a division by zero.
    const float f = c.step || span <= 0.0f ? 0.0f : (t - c.times[k]) / span;
    const float* a = value(k);
    const float* b = value(k + 1);
    if (n == 4) {
        // Keys are stored x y z w but the quaternion constructor takes w first, hence a[3] in
        // front. slerp turns at an even rate along the shorter arc and keeps unit length, which a
        // per-component mix would not.
        const glm::quat qa(a[3], a[0], a[1], a[2]), qb(b[3], b[0], b[1], b[2]);
        const glm::quat q = glm::slerp(qa, qb, f);
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    } else {
        for (int i = 0; i < 3; ++i)
            out[i] = a[i] + (b[i] - a[i]) * f;
    }
}

} // namespace

// The steps below depend on their order: materials check picture indices against the pictures
// already read, and the bounds need the nodes, order_ and skin in place before pose can run. Only
// a file that tinygltf cannot load gives a null result. Damaged parts inside a readable file are
// skipped or replaced by a neutral value, and loading goes on.
std::unique_ptr<GltfModel> GltfModel::load(const std::filesystem::path& path, std::string& error) {
    tinygltf::Model m;
    tinygltf::TinyGLTF loader;
    std::string warning;
    if (!loader.LoadBinaryFromFile(&m, &error, &warning, path.string())) {
        // The caller is promised a reason, so one is supplied if the loader failed without giving
        // any.
        if (error.empty()) error = "cannot read " + path.string();
        return nullptr;
    }
    auto model = std::make_unique<GltfModel>();
    GltfModel& g = *model;

    // Sized in full before the loop because a node writes its own index into its children's parent
    // field, and a child may come later in the list. The loop must therefore never reset parent.
    g.nodes.resize(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const tinygltf::Node& n = m.nodes[i];
        Node& out = g.nodes[i];
        out.name = n.name;
        // pose blends translation, rotation and scale separately, so a matrix is split into those
        // parts. The fourth column is the translation and the lengths of the first three are the
        // scale; dividing by them leaves the rotation axes. A first column of (0, 2, 0) gives
        // scale 2 and axis (0, 1, 0).
        if (n.matrix.size() == 16) {
            glm::mat4 mat;
            for (int k = 0; k < 16; ++k)
                glm::value_ptr(mat)[k] = static_cast<float>(n.matrix[static_cast<size_t>(k)]);
            out.translation = glm::vec3(mat[3]);
            out.scale = {glm::length(glm::vec3(mat[0])), glm::length(glm::vec3(mat[1])),
                         glm::length(glm::vec3(mat[2]))};
            const glm::mat3 r(glm::vec3(mat[0]) / out.scale.x, glm::vec3(mat[1]) / out.scale.y,
                              glm::vec3(mat[2]) / out.scale.z);
            out.rotation = glm::quat_cast(r);
        }
        // Separate transform fields, when present, replace what the matrix gave; absent ones leave
        // the earlier value or the identity default.
        if (n.translation.size() == 3)
            out.translation = {static_cast<float>(n.translation[0]),
                               static_cast<float>(n.translation[1]),
                               static_cast<float>(n.translation[2])};
        if (n.rotation.size() == 4)
            out.rotation =
                glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        if (n.scale.size() == 3)
            out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                         static_cast<float>(n.scale[2])};
        for (int child : n.children)
            if (child >= 0 && child < static_cast<int>(m.nodes.size()))
                g.nodes[static_cast<size_t>(child)].parent = static_cast<int>(i);
    }
    // Parents before children: walk down from the roots.
    std::function<void(int, int)> visit = [&](int i, int depth) {
        // Ends the recursion if child lists loop back on themselves. A node reached only beyond 64
        // links from its root stays out of order_, and pose leaves its matrix at identity.
        if (depth > 64) return;
        // Added before the descent into its children, which is what puts parents first in order_.
        g.order_.push_back(i);
        for (int child : m.nodes[static_cast<size_t>(i)].children)
            if (child >= 0 && child < static_cast<int>(m.nodes.size())) visit(child, depth + 1);
    };
    for (size_t i = 0; i < g.nodes.size(); ++i)
        if (g.nodes[i].parent < 0) visit(static_cast<int>(i), 0);

    // Each image yields one picture even when its pixels are unusable, so image indices in the
    // file remain valid as picture indices.
    for (const tinygltf::Image& image : m.images) {
        ModelPicture p;
        p.width = image.width;
        p.height = image.height;
        const int c = image.component;
        if (image.bits != 8 || c < 1 || c > 4 ||
            image.image.size() < static_cast<size_t>(image.width) *
                                     static_cast<size_t>(image.height) * static_cast<size_t>(c)) {
            // A single opaque white pixel stands in for an image that is not 8-bit, has an
            // unexpected channel count or holds too few bytes.
            p.width = p.height = 1;
            p.rgba = {255, 255, 255, 255};
        } else {
            p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
            for (size_t px = 0; px < static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
                 ++px) {
                const unsigned char* s = &image.image[px * static_cast<size_t>(c)];
                unsigned char* d = &p.rgba[px * 4];
                // Images with one or two channels are grey, so the first is repeated across red,
                // green and blue, and the second, if there is one, is alpha. A two-channel pixel
                // (80, 200) becomes (80, 80, 80, 200). Without an alpha channel the pixel is
                // opaque.
                d[0] = s[0];
                d[1] = c >= 3 ? s[1] : s[0];
                d[2] = c >= 3 ? s[2] : s[0];
                d[3] = c == 4 ? s[3] : c == 2 ? s[1] : 255;
            }
        }
        g.pictures.push_back(std::move(p));
    }
    for (const tinygltf::Material& mat : m.materials) {
        ModelMaterial out;
        const auto& pbr = mat.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            out.colour = {static_cast<float>(pbr.baseColorFactor[0]),
                          static_cast<float>(pbr.baseColorFactor[1]),
                          static_cast<float>(pbr.baseColorFactor[2]),
                          static_cast<float>(pbr.baseColorFactor[3])};
        const int texture = pbr.baseColorTexture.index;
        if (texture >= 0 && texture < static_cast<int>(m.textures.size())) {
            // A material names a texture and the texture names an image, so two lookups are
            // needed. If either index is out of range, picture stays -1.
            const int source = m.textures[static_cast<size_t>(texture)].source;
            if (source >= 0 && source < static_cast<int>(g.pictures.size())) out.picture = source;
        }
        const int relief = mat.normalTexture.index;
        if (relief >= 0 && relief < static_cast<int>(m.textures.size())) {
            const int source = m.textures[static_cast<size_t>(relief)].source;
            if (source >= 0 && source < static_cast<int>(g.pictures.size()))
                out.normal_picture = source;
        }
        out.roughness = static_cast<float>(pbr.roughnessFactor);
        out.metallic = static_cast<float>(pbr.metallicFactor);
        g.materials.push_back(out);
    }

    // Geometry is copied once for each node that uses a mesh, so a mesh shared by two nodes gives
    // two sets of primitives, each tied to its own node.
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const tinygltf::Node& n = m.nodes[i];
        if (n.mesh < 0 || n.mesh >= static_cast<int>(m.meshes.size())) continue;
        for (const tinygltf::Primitive& prim : m.meshes[static_cast<size_t>(n.mesh)].primitives) {
            // A mode of -1 means unset, which glTF takes as triangles. Points, lines, strips and
            // fans are skipped.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
            const auto attribute = [&](const char* name) {
                auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            const std::vector<float> pos = read_floats(m, attribute("POSITION"), 3);
            if (pos.empty()) continue;
            const size_t count = pos.size() / 3;
            const std::vector<float> normal = read_floats(m, attribute("NORMAL"), 3);
            const std::vector<float> uv = read_floats(m, attribute("TEXCOORD_0"), 2);
            const std::vector<float> joint = read_floats(m, attribute("JOINTS_0"), 4);
            const std::vector<float> weight = read_floats(m, attribute("WEIGHTS_0"), 4);
            ModelPrimitive out;
            out.node = static_cast<int>(i);
            out.material = prim.material;
            // Skinning needs a skin on the node and both joints and weights for each vertex; if
            // one is missing, the primitive is placed by its node's matrix instead.
            out.skinned = n.skin >= 0 && joint.size() == count * 4 && weight.size() == count * 4;
            out.vertices.resize(count);
            for (size_t v = 0; v < count; ++v) {
                ModelVertex& mv = out.vertices[v];
                mv.position = {pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2]};
                // An attribute whose count does not match the positions is ignored as a whole,
                // leaving the ModelVertex default; for normals that is straight up.
                if (normal.size() == count * 3)
                    mv.normal = {normal[v * 3], normal[v * 3 + 1], normal[v * 3 + 2]};
                if (uv.size() == count * 2) mv.uv = {uv[v * 2], uv[v * 2 + 1]};
                if (out.skinned) {
                    mv.joints = glm::make_vec4(&joint[v * 4]);
                    mv.weights = glm::make_vec4(&weight[v * 4]);
                }
            }
            if (prim.indices >= 0) {
                const std::vector<float> idx = read_floats(m, prim.indices, 1);
                out.indices.reserve(idx.size());
                for (float f : idx)
                    if (f >= 0.0f && static_cast<size_t>(f) < count)
                        out.indices.push_back(static_cast<uint32_t>(f));
            } else {
                // Without an index list, the vertices form triangles in the order they are stored,
                // so the indices simply count up.
                for (size_t v = 0; v < count; ++v)
                    out.indices.push_back(static_cast<uint32_t>(v));
            }
            // Cuts off an incomplete last triangle: 8 indices become 8 / 3 * 3 = 6.
            out.indices.resize(out.indices.size() / 3 * 3);
            g.primitives.push_back(std::move(out));
        }
    }
    if (!m.skins.empty()) {
        const tinygltf::Skin& skin = m.skins.front();
        // The order must be kept, since the joint numbers in the vertices are positions in this
        // list and not node indices.
        g.joints = skin.joints;
        const std::vector<float> binds = read_floats(m, skin.inverseBindMatrices, 16);
        // Identity is the glTF meaning of missing bind matrices. The loop then overwrites as many
        // as were read: with three joints and 32 floats, the first two get theirs and the third
        // keeps identity.
        g.inverse_binds.assign(g.joints.size(), glm::mat4(1.0f));
        for (size_t j = 0; j < g.joints.size() && (j + 1) * 16 <= binds.size(); ++j)
            g.inverse_binds[j] = glm::make_mat4(&binds[j * 16]);
        // A joint naming a node that does not exist is redirected to node 0. Removing it would
        // shift the later joints away from the numbers the vertices use.
        for (int& j : g.joints)
            if (j < 0 || j >= static_cast<int>(g.nodes.size())) j = 0;
    }
    {
        // A skinned vertex lies where it was modelled at rest; a placed one where its node puts it.
        std::vector<glm::mat4> rest_nodes, rest_joints;
        // An empty play list gives the rest pose, so this works although the clips are not loaded
        // yet.
        g.pose({}, rest_nodes, rest_joints);
        glm::vec3 lo(1e30f), hi(-1e30f);
        std::vector<glm::vec3> points;
        for (const ModelPrimitive& p : g.primitives)
            for (const ModelVertex& v : p.vertices) {
                const glm::vec3 at = p.skinned || p.node < 0
                                         ? v.position
                                         : glm::vec3(rest_nodes[static_cast<size_t>(p.node)] *
                                                     glm::vec4(v.position, 1.0f));
                lo = glm::min(lo, at);
                hi = glm::max(hi, at);
                points.push_back(at);
            }
        if (!points.empty()) {
            // The centre is the middle of the bounding box, and the radius reaches the farthest
            // actual vertex, which is never more than the box's half diagonal. Points at x = -1
            // and x = 3 on one line give centre 1 and radius 2. A model with no vertices keeps
            // radius 0.
            g.bounds_centre = (lo + hi) * 0.5f;
            for (const glm::vec3& p : points)
                g.bounds_radius = std::max(g.bounds_radius, glm::length(p - g.bounds_centre));
        }
    }
    for (const tinygltf::Animation& a : m.animations) {
        Clip clip;
        clip.name = a.name;
        for (const tinygltf::AnimationChannel& ch : a.channels) {
            if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size())) continue;
            if (ch.target_node < 0 || ch.target_node >= static_cast<int>(g.nodes.size())) continue;
            const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
            Channel c;
            c.node = ch.target_node;
            if (ch.target_path == "translation")
                c.path = Channel::Path::translation;
            else if (ch.target_path == "rotation")
                c.path = Channel::Path::rotation;
            else if (ch.target_path == "scale")
                c.path = Channel::Path::scale;
            else
                continue;
            const int n = c.path == Channel::Path::rotation ? 4 : 3;
            c.times = read_floats(m, s.input, 1);
            std::vector<float> values = read_floats(m, s.output, n);
            c.step = s.interpolation == "STEP";
            if (s.interpolation == "CUBICSPLINE") {
                // In-tangent, value, out-tangent a key: keep the values.
                std::vector<float> kept;
                // Each key holds three groups of n floats and the middle one is kept: for a
                // translation, floats 3 to 5 for the first key and 12 to 14 for the second. With
                // the tangents gone, sample interpolates between these keys as for a linear
                // channel.
                for (size_t k = 0; (k * 3 + 2) * static_cast<size_t>(n) <= values.size(); ++k)
                    kept.insert(kept.end(), values.begin() + static_cast<long>((k * 3 + 1) * n),
                                values.begin() + static_cast<long>((k * 3 + 2) * n));
                values = std::move(kept);
            }
            // Establishes what sample relies on: at least one key, and exactly n values for each.
            // It also makes the times.back() below valid.
            if (c.times.empty() || values.size() != c.times.size() * static_cast<size_t>(n))
                continue;
            c.values = std::move(values);
            // The clip lasts until the latest final key among the channels that were kept.
            clip.duration = std::max(clip.duration, c.times.back());
            clip.channels.push_back(std::move(c));
        }
        // Added even when no channel survived, so clip indices match the order of animations in
        // the file.
        g.clips.push_back(std::move(clip));
    }
    return model;
}

// Names are compared in order, so the first of several clips with the same name is returned.
int GltfModel::clip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

int GltfModel::node(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// load leaves a multiple of three indices in each primitive, so the division there loses nothing.
size_t GltfModel::triangles() const {
    size_t n = 0;
    for (const ModelPrimitive& p : primitives)
        n += p.indices.size() / 3;
    return n;
}

// Works in two stages: first one local transform per node is blended from the plays, then the
// locals are multiplied down the tree. Plays with an unknown clip or a weight of zero or less are
// ignored; if none remain, the rest pose is used.
void GltfModel::pose(const std::vector<Play>& plays, std::vector<glm::mat4>& node_matrices,
                     std::vector<glm::mat4>& joint_matrices) const {
    const size_t count = nodes.size();
    std::vector<Node> local = nodes;
    // Shares are measured against the usable weights only, so weights 1 and 3 count as 0.25 and
    // 0.75. The test here must match the one in the blending loop, or the shares would not add up
    // to 1.
    float total = 0.0f;
    for (const Play& p : plays)
        if (p.clip >= 0 && p.clip < static_cast<int>(clips.size()) && p.weight > 0.0f)
            total += p.weight;
    if (total > 0.0f) {
        // Every node starts at rest; each clip's share of a node is its own motion where it
        // moves the node and the rest pose where it does not.
        std::vector<glm::vec3> t(count, glm::vec3(0.0f)), s(count, glm::vec3(0.0f));
        std::vector<glm::vec4> r(count, glm::vec4(0.0f));
        std::vector<Node> one;
        for (const Play& p : plays) {
            if (p.clip < 0 || p.clip >= static_cast<int>(clips.size()) || p.weight <= 0.0f)
                continue;
            const float w = p.weight / total;
            // Reset to rest for each play, so that one clip's motion does not leak into the next
            // one's share.
            one = nodes;
            for (const Channel& c : clips[static_cast<size_t>(p.clip)].channels) {
                float v[4];
                sample(c, p.time, v);
                Node& n = one[static_cast<size_t>(c.node)];
                switch (c.path) {
                case Channel::Path::translation:
                    n.translation = {v[0], v[1], v[2]};
                    break;
                case Channel::Path::rotation:
                    n.rotation = glm::quat(v[3], v[0], v[1], v[2]);
                    break;
                case Channel::Path::scale:
                    n.scale = {v[0], v[1], v[2]};
                    break;
                }
            }
            for (size_t i = 0; i < count; ++i) {
                t[i] += one[i].translation * w;
                s[i] += one[i].scale * w;
                // Held as a plain x y z w vector so it can be summed. For the first play r[i] is
                // still zero, the dot product is 0 and the sign is kept; later plays are matched
                // to the sum so far.
                glm::vec4 q(one[i].rotation.x, one[i].rotation.y, one[i].rotation.z,
                            one[i].rotation.w);
                // The same turn is q and -q: blend along the shorter way.
                if (glm::dot(q, r[i]) < 0.0f) q = -q;
                r[i] += q * w;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            local[i].translation = t[i];
            local[i].scale = s[i];
            // A weighted sum of unit quaternions is shorter than 1 and must be normalised before
            // it is a rotation. Equal shares of no turn and a half turn about y sum to w = 0.5, y
            // = 0.5 with length 0.707, which normalises to a quarter turn. If the turns nearly
            // cancel out, the rest rotation stays.
            const float len = glm::length(r[i]);
            if (len > 1e-6f)
                local[i].rotation =
                    glm::quat(r[i].w / len, r[i].x / len, r[i].y / len, r[i].z / len);
        }
    }
    node_matrices.assign(count, glm::mat4(1.0f));
    // A parent's matrix must be final before its children multiply by it, so the walk follows
    // order_ and not the index order of the nodes.
    for (int i : order_) {
        const Node& n = local[static_cast<size_t>(i)];
        node_matrices[static_cast<size_t>(i)] =
            n.parent >= 0 ? node_matrices[static_cast<size_t>(n.parent)] * local_matrix(n)
                          : local_matrix(n);
    }
    // The inverse bind matrix takes a vertex from the space it was modelled in to the joint's own
    // space, and the joint's posed matrix carries it back out. Where the joint stands as it was
    // bound, the two cancel and the vertex stays put.
    joint_matrices.resize(joints.size());
    for (size_t j = 0; j < joints.size(); ++j)
        joint_matrices[j] = node_matrices[static_cast<size_t>(joints[j])] * inverse_binds[j];
}

// The mirror is on the right, so it acts in the model's own space before frame places it: the
// point (2, 1, 0) enters frame as (-2, 1, 0). On the left it would mirror the placement as well.
glm::mat4 GltfModel::to_world(const glm::mat4& frame) {
    return frame * glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
}

} // namespace th
