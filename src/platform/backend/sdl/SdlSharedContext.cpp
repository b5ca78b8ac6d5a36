/*
 * Makes a context that shares with the window's own, then lets another thread take it up and let
 * it go before it is deleted.
 */
#include "backend/sdl/SdlSharedContext.h"

#include <SDL.h>

namespace backend::sdl {

std::unique_ptr<SharedContext> SharedContext::create(SDL_Window* window, void* windowContext, std::string* reason) {
  if (!window || !windowContext || SDL_GL_MakeCurrent(window, windowContext) != 0) {
    if (reason) *reason = window && windowContext ? SDL_GetError() : "not an OpenGL window";
    return nullptr;
  }
  // SDL shares with the context current on this thread and makes the new one current here.
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  // Read before the next SDL call, which could replace the error.
  if (!context && reason) *reason = SDL_GetError();
  // Creating the context made it current, so the window's own is put back, after a failure too.
  SDL_GL_MakeCurrent(window, windowContext);
  if (!context) return nullptr;
  return std::unique_ptr<SharedContext>(new SharedContext(window, context));
}

SharedContext::~SharedContext() { SDL_GL_DeleteContext(context_); }

bool SharedContext::makeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void SharedContext::release() { SDL_GL_MakeCurrent(window_, nullptr); }

} // namespace backend::sdl
