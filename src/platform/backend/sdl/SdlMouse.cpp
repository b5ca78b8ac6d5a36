/*
 * Passes cursor, capture and pointer requests to SDL, and only once its video runs. The wish for
 * the cursor is kept in a static, so applyCursor can carry out later what showCursor could not do
 * at once.
 */
#include "backend/sdl/SdlMouse.h"

#include <SDL.h>

namespace backend::sdl {

namespace {
bool& cursorShown() {
  static bool shown = true;
  return shown;
}
} // namespace

void showCursor(bool shown) {
  cursorShown() = shown;
  applyCursor();
}

void applyCursor() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(cursorShown() ? SDL_ENABLE : SDL_DISABLE);
}

void captureMouse(bool captured) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

bool mousePosition(uint32_t windowId, double& x, double& y) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Window* focus = SDL_GetMouseFocus();
  if (!focus || SDL_GetWindowID(focus) != windowId) return false;
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  x = wx;
  y = wy;
  return true;
}

} // namespace backend::sdl
