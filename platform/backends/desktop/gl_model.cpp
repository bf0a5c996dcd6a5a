/*
 * Copies a loaded model into GL: first its pictures as textures, then one vertex array with two
 * buffers per primitive. The order matters, since a part finds its textures by picture index in
 * `textures_`. Parts only borrow texture names, which several may share; the model owns every GL
 * object and frees it in the destructor, so the `GlApi` must outlive it and the context be current
 * then.
 */
#include "platform/backends/desktop/gl_model.h"

#include <cstddef>

namespace th {

GlModel::~GlModel() {
    if (!gl_) return;
    for (Part& p : parts_) {
        gl_->DeleteVertexArrays(1, &p.vao);
        gl_->DeleteBuffers(2, p.buffers);
    }
    if (!textures_.empty())
        gl_->DeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

void GlModel::upload(const GlApi& gl, const GltfModel& model) {
    gl_ = &gl;
    for (const ModelPicture& pic : model.pictures) {
        GLuint t = 0;
        gl.GenTextures(1, &t);
        gl.BindTexture(GL_TEXTURE_2D, t);
        // This setting belongs to the context, not the texture, and stays at 1 after the upload.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Pictures are stored top row first and glTF's texture places count from the top, which
        // is GL's first row: uploaded as they are.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic.width, pic.height, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, pic.rgba.data());
        // The minifying filter below reads mipmaps; without these levels the texture would be
        // incomplete and not sample properly.
        gl.GenerateMipmap(GL_TEXTURE_2D);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // One entry per picture, in the model's order, which is what makes the picture indices
        // below valid.
        textures_.push_back(t);
    }
    for (const ModelPrimitive& prim : model.primitives) {
        Part p;
        p.node = prim.node;
        p.skinned = prim.skinned;
        // A primitive with no valid material index keeps the defaults of `Part`: white, not
        // metallic, roughness 0.8 and no textures. A picture index out of range likewise leaves
        // texture 0.
        if (prim.material >= 0 && prim.material < static_cast<int>(model.materials.size())) {
            const ModelMaterial& m = model.materials[static_cast<size_t>(prim.material)];
            p.colour = m.colour;
            p.metallic = m.metallic;
            p.roughness = m.roughness;
            if (m.picture >= 0 && m.picture < static_cast<int>(textures_.size()))
                p.texture = textures_[static_cast<size_t>(m.picture)];
            if (m.normal_picture >= 0 && m.normal_picture < static_cast<int>(textures_.size()))
                p.normal_texture = textures_[static_cast<size_t>(m.normal_picture)];
        }
        gl.GenVertexArrays(1, &p.vao);
        gl.BindVertexArray(p.vao);
        gl.GenBuffers(2, p.buffers);
        gl.BindBuffer(GL_ARRAY_BUFFER, p.buffers[0]);
        gl.BufferData(GL_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(prim.vertices.size() * sizeof(ModelVertex)),
                      prim.vertices.data(), GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.buffers[1]);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(prim.indices.size() * sizeof(uint32_t)),
                      prim.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(ModelVertex);
        // The offset counts bytes into the buffer bound to GL_ARRAY_BUFFER at the time of the
        // call, so this must run after that buffer and the vertex array are bound.
        const auto attribute = [&](GLuint slot, GLint n, size_t offset) {
            gl.EnableVertexAttribArray(slot);
            gl.VertexAttribPointer(slot, n, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offset));
        };
        attribute(position_slot, 3, offsetof(ModelVertex, position));
        attribute(normal_slot, 3, offsetof(ModelVertex, normal));
        attribute(uv_slot, 2, offsetof(ModelVertex, uv));
        // Joints go in as floats like the rest, so the shader input must be a float vector, not an
        // integer one.
        attribute(joints_slot, 4, offsetof(ModelVertex, joints));
        attribute(weights_slot, 4, offsetof(ModelVertex, weights));
        // Unbound so that later index buffer bindings do not change this part's vertex array.
        gl.BindVertexArray(0);
        p.count = static_cast<GLsizei>(prim.indices.size());
        parts_.push_back(p);
    }
}

// `p` must come from this model after `upload`. The vertex array stays bound afterwards.
void GlModel::draw(const Part& p) const {
    gl_->BindVertexArray(p.vao);
    gl_->DrawElements(GL_TRIANGLES, p.count, GL_UNSIGNED_INT, nullptr);
}

} // namespace th
