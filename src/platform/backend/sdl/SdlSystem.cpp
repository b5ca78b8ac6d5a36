#include "backend/sdl/SdlSystem.h"

#include <SDL.h>

#include "backend/sdl/SdlControllers.h"
#include "backend/sdl/SdlMouse.h"

namespace backend::sdl {

namespace {
int& videoUsers() {
  static int users = 0;
  return users;
}
} // namespace

std::string basePath() {
  char* path = SDL_GetBasePath();
  if (!path) return "./";
  std::string out = path;
  SDL_free(path);
  return out;
}

std::optional<std::string> prefPath(const std::string& company, const std::string& application) {
  char* path = SDL_GetPrefPath(company.c_str(), application.c_str());
  if (!path) return std::nullopt;
  std::string out = path;
  SDL_free(path);
  return out;
}

bool showErrorBox(const std::string& title, const std::string& message, void* nativeWindow) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                  static_cast<SDL_Window*>(nativeWindow)) == 0;
}

bool openUrl(const std::string& url, std::string* reason) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  if (reason) *reason = SDL_GetError();
  return false;
}

bool acquireVideo(std::string* reason) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (reason) *reason = SDL_GetError();
    return false;
  }
  ++videoUsers();
  applyCursor();
  acquireControllers();
  return true;
}

void releaseVideo() {
  if (videoUsers() == 0) return;
  --videoUsers();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void quitAll() {
  if (videoUsers() == 0) releaseControllers();
  // Another part of the program (a test run, the audio device) may still hold a subsystem.
  if (videoUsers() == 0 && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

} // namespace backend::sdl
