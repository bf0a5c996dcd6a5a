/*
 * Builds unit shapes as plain arrays on the processor, then copies such arrays into GL buffers and
 * draws them. The shape makers need no GL; `upload` turns their separate positions and normals
 * into one interleaved buffer, and `draw` uses the vertex array it set up. All triangles run
 * counter-clockwise seen from the side their normals point to. The mesh keeps a pointer to the
 * `GlApi`, which must outlive it.
 */
#include "platform/backends/desktop/gl_mesh.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace th {

MeshData MeshData::cube() {
    MeshData m;
    // One quad per face so each face keeps its own normal.
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // `u` must not be parallel to the normal, or the cross product would be zero: faces along
        // y take x, the others take y.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (const glm::vec2 c :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            // For n = (1,0,0), u is (0,1,0) and v is (0,0,1), so corner (-1,-1) lands at
            // (0.5,-0.5,-0.5).
            m.positions.push_back(0.5f * (n + c.x * u + c.y * v));
            m.normals.push_back(n);
        }
        // u × v = n, so these corners run counter-clockwise seen from outside.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            m.indices.push_back(base + i);
    }
    return m;
}

// Rows run from the top pole (+y) to the bottom one. Both counts are divisors and must be above
// zero. Each row repeats its first point at the end, so there are `segments + 1` points in a row:
// 8 rings and 16 segments give 9 * 17 = 153 vertices.
MeshData MeshData::sphere(int rings, int segments) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta =
                glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 p(std::sin(phi) * std::sin(theta), std::cos(phi),
                              std::sin(phi) * std::cos(theta));
            m.positions.push_back(p);
            // At radius 1 a point on the sphere is its own unit normal.
            m.normals.push_back(p);
        }
    }
    const auto at = [segments](int r, int s) {
        return static_cast<uint32_t>(r * (segments + 1) + s);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // At the poles a whole row shares one point, so one triangle of each quad there has no
            // area and draws nothing.
            m.indices.insert(m.indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            m.indices.insert(m.indices.end(), {at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    return m;
}

MeshData MeshData::cylinder(int segments) {
    MeshData m;
    for (int s = 0; s <= segments; ++s) {
        const float theta =
            glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 n(std::sin(theta), 0.0f, std::cos(theta));
        // Bottom then top, so even indices lie on the lower rim and odd ones on the upper; the
        // index pattern below relies on this order.
        for (float y : {-0.5f, 0.5f}) {
            m.positions.push_back(n + glm::vec3(0, y, 0));
            m.normals.push_back(n);
        }
    }
    for (int s = 0; s < segments; ++s) {
        // For s = 1, i is 2: the quad has 2 and 3 on its left edge, 4 and 5 on its right, giving
        // triangles 2,4,5 and 2,5,3.
        const uint32_t i = static_cast<uint32_t>(2 * s);
        m.indices.insert(m.indices.end(), {i, i + 2, i + 3, i, i + 3, i + 1});
    }
    return m;
}

MeshData MeshData::square() {
    MeshData m;
    m.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m.normals.assign(4, glm::vec3(0, 0, 1));
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Both counts must be above zero. With 2 columns x takes -1, 0 and 1, and row 1 starts at index 3.
MeshData MeshData::grid(int columns, int rows) {
    MeshData m;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            m.positions.emplace_back(
                -1.0f + 2.0f * static_cast<float>(c) / static_cast<float>(columns),
                -1.0f + 2.0f * static_cast<float>(r) / static_cast<float>(rows), 0.0f);
            m.normals.emplace_back(0, 0, 1);
        }
    const auto at = [columns](int r, int c) {
        return static_cast<uint32_t>(r * (columns + 1) + c);
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            m.indices.insert(m.indices.end(), {at(r, c), at(r, c + 1), at(r + 1, c + 1)});
            m.indices.insert(m.indices.end(), {at(r, c), at(r + 1, c + 1), at(r + 1, c)});
        }
    return m;
}

GlMesh::~GlMesh() {
    release();
}

void GlMesh::release() {
    // A mesh that was never uploaded has no `gl_` and nothing to free. Otherwise the context must
    // still be current, also when the destructor comes here.
    if (!gl_) return;
    if (vao_) gl_->DeleteVertexArrays(1, &vao_);
    gl_->DeleteBuffers(2, buffers_);
    vao_ = 0;
    buffers_[0] = buffers_[1] = 0;
}

void GlMesh::upload(const GlApi& gl, const MeshData& data) {
    // Comes before `gl_` is replaced, so the old objects are freed through the functions that made
    // them.
    release();
    gl_ = &gl;
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 6);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const glm::vec3& p = data.positions[i];
        // `normals` must hold at least as many entries as `positions`.
        const glm::vec3& n = data.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(2, buffers_);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                  interleaved.data(), GL_STATIC_DRAW);
    // The index buffer binding is recorded in the bound vertex array, so `draw` needs to bind only
    // that.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                  data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 6 * sizeof(float);
    gl.EnableVertexAttribArray(position_slot);
    gl.VertexAttribPointer(position_slot, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(normal_slot);
    // Each vertex is 24 bytes: the position at 0, the normal at 12.
    gl.VertexAttribPointer(normal_slot, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.BindVertexArray(0);
    count_ = static_cast<GLsizei>(data.indices.size());
}

void GlMesh::draw() const {
    // Covers a mesh with nothing uploaded, where `gl_` is null too.
    if (!vao_) return;
    gl_->BindVertexArray(vao_);
    gl_->DrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

} // namespace th
