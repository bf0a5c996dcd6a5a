/*
 * Fills the table of GL function pointers by expanding one lookup per entry of `TH_GL_FUNCTIONS`,
 * stopping at the first that fails. A context must be current beforehand.
 */
#include "platform/backends/desktop/gl_api.h"

#include <SDL.h>

#include <cstring>

namespace th {

bool GlApi::load(std::string& missing) {
#define TH_GL_LOAD(type, name)                                                                     \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                              \
    if (!name) {                                                                                   \
        missing = "gl" #name;                                                                      \
        return false;                                                                              \
    }
    TH_GL_FUNCTIONS(TH_GL_LOAD)
#undef TH_GL_LOAD
    const auto* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
    // `GetString` is usable only after the lookups above. A null version string counts as desktop.
    glsl = version && std::strstr(version, "OpenGL ES") ? GlslTarget::es : GlslTarget::desktop;
    return true;
}

} // namespace th
