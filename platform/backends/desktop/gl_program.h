#pragma once
// A linked pair of GLSL shaders with its uniforms looked up by name once.
#include "platform/backends/desktop/gl_api.h"
#include "platform/backends/desktop/shader_source.h"

#include <glm/glm.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace th {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles the variant of `source` with `defines` in the context's shading language and
    /// links it with the attributes bound to the given locations; false, with the compiler's
    /// words in `error`, when either stage fails.
    bool build(const GlApi& gl, const ShaderSource& source, std::string_view defines,
               std::initializer_list<std::pair<GLuint, const char*>> attributes,
               std::string& error);
    /// Whether `build` was called on it (whatever came of it).
    bool tried() const { return gl_ != nullptr; }
    /// Makes this the program in use.
    void use() const;

    /// The location of uniform `name` (-1 when the program has none by that name).
    GLint location(const char* name) const;
    void set(const char* name, int v) const;
    void set(const char* name, float v) const;
    void set(const char* name, const glm::vec2& v) const;
    void set(const char* name, const glm::vec3& v) const;
    void set(const char* name, const glm::vec4& v) const;
    void set(const char* name, const glm::mat3& m) const;
    void set(const char* name, const glm::mat4& m) const;

  private:
    const GlApi* gl_ = nullptr;
    GLuint id_ = 0;
    mutable std::unordered_map<std::string, GLint> locations_;
};

} // namespace th
