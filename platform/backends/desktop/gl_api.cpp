/*
 * Fills the GL function pointers by expanding one load step for each entry of TH_GL_FUNCTIONS,
 * stopping at the first that cannot be found.
 */
#include "platform/backends/desktop/gl_api.h"

#include <SDL.h>

namespace th {

bool GlApi::load(std::string& missing) {
// The name is joined to "gl", so GetString is looked up as "glGetString".
#define TH_GL_LOAD(type, name)                                                                     \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                             \
    if (!name) {                                                                                   \
        missing = "gl" #name;                                                                      \
        return false;                                                                              \
    }
    TH_GL_FUNCTIONS(TH_GL_LOAD)
#undef TH_GL_LOAD
    return true;
}

} // namespace th
