/*
 * Fills each pointer in the table by name through SDL; a missing one makes the result false, but
 * the remaining lookups still run.
 */
#include "platform/backend/GlFunctions.h"

#include <SDL.h>

namespace platform {

bool GlFunctions::Load() {
    bool ok = true;
#define PLATFORM_GL_LOAD(type, member, name)                                  \
    member = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));            \
    ok = ok && member != nullptr;
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_LOAD)
#undef PLATFORM_GL_LOAD
    return ok;
}

}  // namespace platform
