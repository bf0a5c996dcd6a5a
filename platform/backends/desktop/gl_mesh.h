#pragma once
// A triangle mesh in GPU memory: positions and normals, drawn by index. The unit shapes the
// world is drawn with are made here: a cube of side 1, a sphere of radius 1, an open cylinder of
// radius 1 and height 1 along y, a square of side 2 facing +z (for glows and shadows), and that
// square cut into a grid (for the sky).
#include "platform/backends/desktop/gl_api.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace th {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;

    static MeshData cube();
    static MeshData sphere(int rings, int segments);
    static MeshData cylinder(int segments);
    static MeshData square();
    static MeshData grid(int columns, int rows);
};

class GlMesh {
  public:
    /// Attribute slots of every mesh: position, then normal.
    static constexpr GLuint position_slot = 0;
    static constexpr GLuint normal_slot = 1;

    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Uploads `data` (replacing what the mesh held).
    void upload(const GlApi& gl, const MeshData& data);
    /// Draws every triangle with the program in use.
    void draw() const;

  private:
    void release();

    const GlApi* gl_ = nullptr;
    GLuint vao_ = 0;
    GLuint buffers_[2] = {0, 0};
    GLsizei count_ = 0;
};

} // namespace th
