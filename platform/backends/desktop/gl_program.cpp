/*
 * Compiles a vertex and a fragment shader from one `ShaderSource`, links them and sets uniforms by
 * name. `build` must succeed before anything else is used, and `use` must come before `set`,
 * because the GL uniform calls write to the program in use. Failures come back as text in `error`,
 * headed by the shader's name.
 */
#include "platform/backends/desktop/gl_program.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace th {

namespace {

// Returns the shader, which the caller must delete, or 0 with the compiler's log in `error`.
GLuint compile(const GlApi& gl, GLenum kind, const char* source, std::string& error) {
    const GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so `log.data()` is a valid empty string even when GL reports no log.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    gl.GetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = log.data();
    gl.DeleteShader(s);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    if (gl_ && id_) gl_->DeleteProgram(id_);
}

bool GlProgram::build(const GlApi& gl, const ShaderSource& source, std::string_view defines,
                      std::initializer_list<std::pair<GLuint, const char*>> attributes,
                      std::string& error) {
    gl_ = &gl;
    const std::string_view name = source.name;
    const std::string vertex = ShaderSource::text(source.vertex, gl.glsl, defines);
    const std::string fragment = ShaderSource::text(source.fragment, gl.glsl, defines);
    std::string why;
    const GLuint vs = compile(gl, GL_VERTEX_SHADER, vertex.c_str(), why);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + why;
        return false;
    }
    const GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragment.c_str(), why);
    if (!fs) {
        // The vertex shader has already compiled and no program owns it yet, so it would leak
        // here.
        gl.DeleteShader(vs);
        error = std::string(name) + " fragment shader: " + why;
        return false;
    }
    id_ = gl.CreateProgram();
    gl.AttachShader(id_, vs);
    gl.AttachShader(id_, fs);
    // Slots given by `BindAttribLocation` take effect only at the next link, so this must come
    // before it. They have to match the slots the vertex arrays were set up with.
    for (const auto& [slot, attribute] : attributes)
        gl.BindAttribLocation(id_, slot, attribute);
    gl.LinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL keeps them until the program goes.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    // A longer log is cut to fit, still ending in a zero.
    std::vector<char> log(1024, '\0');
    gl.GetProgramInfoLog(id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(name) + " program: " + log.data();
    gl.DeleteProgram(id_);
    // Keeps the destructor from deleting the program a second time.
    id_ = 0;
    return false;
}

void GlProgram::use() const {
    gl_->UseProgram(id_);
}

GLint GlProgram::location(const char* name) const {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint at = gl_->GetUniformLocation(id_, name);
    // A name the program does not have gives -1, which is remembered too; GL ignores values set at
    // -1, so a uniform the shader lacks is silently skipped.
    locations_.emplace(name, at);
    return at;
}

// Also serves samplers, whose value is the texture unit number.
void GlProgram::set(const char* name, int v) const {
    gl_->Uniform1i(location(name), v);
}
void GlProgram::set(const char* name, float v) const {
    gl_->Uniform1f(location(name), v);
}
void GlProgram::set(const char* name, const glm::vec2& v) const {
    gl_->Uniform2f(location(name), v.x, v.y);
}
void GlProgram::set(const char* name, const glm::vec3& v) const {
    gl_->Uniform3f(location(name), v.x, v.y, v.z);
}
void GlProgram::set(const char* name, const glm::vec4& v) const {
    gl_->Uniform4f(location(name), v.x, v.y, v.z, v.w);
}
// GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
void GlProgram::set(const char* name, const glm::mat3& m) const {
    gl_->UniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const glm::mat4& m) const {
    gl_->UniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace th
