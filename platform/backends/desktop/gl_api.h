#pragma once
// The OpenGL 3.3 core functions the desktop backend draws with, looked up through SDL once a
// context is current. Loading by hand keeps the program free of a loader library and works the
// same with GLX (a window under X or Xvfb) and EGL (the offscreen driver).
#include "platform/backends/desktop/shader_source.h"

#include <GL/glcorearb.h>

#include <string>

namespace th {

// clang-format off
#define TH_GL_FUNCTIONS(X)                                                                         \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLSCISSORPROC, Scissor)                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear)                                   \
    X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable)                                       \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate) X(PFNGLDEPTHFUNCPROC, DepthFunc)             \
    X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLCULLFACEPROC, CullFace)                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                              \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                      \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)     \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                            \
    X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLBINDBUFFERPROC, BindBuffer)                         \
    X(PFNGLBUFFERDATAPROC, BufferData) X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                   \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                          \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                  \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)                 \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)                 \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader)         \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader)               \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                            \
    X(PFNGLLINKPROGRAMPROC, LinkProgram) X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog) X(PFNGLDELETEPROGRAMPROC, DeleteProgram)     \
    X(PFNGLUSEPROGRAMPROC, UseProgram) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)         \
    X(PFNGLUNIFORM1IPROC, Uniform1i) X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f) X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)               \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                \
    X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLBINDTEXTUREPROC, BindTexture)                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D) X(PFNGLTEXPARAMETERIPROC, TexParameteri)                   \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures) X(PFNGLACTIVETEXTUREPROC, ActiveTexture)           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLREADPIXELSPROC, ReadPixels)                       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays) X(PFNGLDRAWELEMENTSPROC, DrawElements)                     \
    X(PFNGLFINISHPROC, Finish) X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)     \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                    \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers) X(PFNGLDRAWBUFFERSPROC, DrawBuffers)       \
    X(PFNGLREADBUFFERPROC, ReadBuffer) X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                          \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                  \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers) X(PFNGLBUFFERSUBDATAPROC, BufferSubData) \
    X(PFNGLCOLORMASKPROC, ColorMask)
// clang-format on

class GlApi {
  public:
#define TH_GL_MEMBER(type, name) type name = nullptr;
    TH_GL_FUNCTIONS(TH_GL_MEMBER)
#undef TH_GL_MEMBER

    /// Looks every function up in the current context; false, naming the first one missing in
    /// `missing`, when one is not there. Learns which shading language the context speaks.
    bool load(std::string& missing);

    /// The shading language of the context (an ES or WebGL context says so in its version).
    GlslTarget glsl = GlslTarget::desktop;
};

} // namespace th
