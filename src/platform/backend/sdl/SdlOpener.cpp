/*
 * Opens a web page through SDL_OpenURL, compiled only off Unix or on Android.
 */
#include "backend/sdl/SdlOpener.h"

#include <SDL.h>

namespace backend::sdl {

#if !defined(__unix__) || defined(__ANDROID__)
bool openUrl(const std::string& url, std::string* reason) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  if (reason) *reason = SDL_GetError();
  return false;
}
#endif

} // namespace backend::sdl
