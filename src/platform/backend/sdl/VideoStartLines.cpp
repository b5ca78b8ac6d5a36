/*
 * Passes the held lines on or drops them by whether SDL's video runs when the object is destroyed.
 */
#include "backend/sdl/VideoStartLines.h"

#include <SDL.h>

#include "runtime/Warning.h"

namespace backend::sdl {

VideoStartLines::~VideoStartLines() {
  const auto lines = held_.release();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
  for (const auto& line : lines) runtime::warn(runtime::WarningArea::Kiln, line);
}

} // namespace backend::sdl
