/*
 * Finds the program's folders and counts who holds SDL's video. Each acquireVideo that succeeds
 * needs one releaseVideo; the last release forgets the display and the presenter maker, and
 * quitAll shuts SDL down only after that.
 */
#include "backend/sdl/SdlSystem.h"

#include <SDL.h>

#include "backend/sdl/DisplayConnection.h"
#include "backend/sdl/SdlControllers.h"
#include "backend/sdl/SdlMouse.h"
#include "backend/sdl/VideoStart.h"

namespace backend::sdl {

namespace {
int& videoUsers() {
  static int users = 0;
  return users;
}

render::WaylandPresenterMaker& presenterMaker() {
  static render::WaylandPresenterMaker maker = nullptr;
  return maker;
}
} // namespace

std::string basePath() {
  char* path = SDL_GetBasePath();
  if (!path) return "./";
  std::string out = path;
  SDL_free(path);
  return out;
}

std::optional<std::string> prefPath(const std::string& company, const std::string& application, std::string* why) {
  char* path = SDL_GetPrefPath(company.c_str(), application.c_str());
  if (!path) {
    if (why) *why = std::string("the system gives no per-user folder: ") + SDL_GetError();
    return std::nullopt;
  }
  std::string out = path;
  SDL_free(path);
  return out;
}

bool acquireVideo(render::WaylandPresenterMaker presentOnWayland, std::string* reason,
                  std::vector<std::string>* talk) {
  // A failed start changes neither the count nor the presenter maker, so it must not be matched by
  // a release.
  if (!startVideo(reason, talk)) return false;
  watchTheDisplay();
  ++videoUsers();
  // The latest caller's maker replaces the one before, for all holders.
  presenterMaker() = presentOnWayland;
  applyCursor();
  return true;
}

void releaseVideo() {
  if (videoUsers() == 0) return;
  --videoUsers();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (videoUsers() == 0) forgetDisplay();  // only once SDL has closed its connection
  if (videoUsers() == 0) presenterMaker() = nullptr;
}

render::WaylandPresenterMaker waylandPresenterMaker() { return presenterMaker(); }

void quitAll() {
  // Controllers go first: their subsystem would otherwise still count as running below and keep
  // SDL_Quit from being called.
  if (videoUsers() == 0) releaseControllers();
  // Another part of the program (a test run, the audio device) may still hold a subsystem.
  if (videoUsers() == 0 && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

} // namespace backend::sdl
