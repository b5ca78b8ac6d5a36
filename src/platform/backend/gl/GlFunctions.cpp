/*
 * Looks up the OpenGL entry points through SDL by name and stores them in the object's pointers.
 * It stops at the first one not found and names it, leaving the earlier pointers set.
 */
#include "backend/gl/GlFunctions.h"

#include <SDL.h>

namespace backend::gl {

bool GlFunctions::load(std::string* missing) {
#define BACKEND_GL_LOAD(name)                                                    \
  name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));     \
  if (!name) {                                                                   \
    if (missing) *missing = "gl" #name;                                          \
    return false;                                                                \
  }
  BACKEND_GL_FUNCTIONS(BACKEND_GL_LOAD)
#undef BACKEND_GL_LOAD
  return true;
}

} // namespace backend::gl
