#include "backend/sdl/SdlSystem.h"

#include <SDL.h>

#if defined(__unix__) && !defined(__ANDROID__)
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

#include "backend/sdl/SdlControllers.h"
#include "backend/sdl/SdlMouse.h"
#include "backend/sdl/VideoStart.h"

namespace backend::sdl {

namespace {
int& videoUsers() {
  static int users = 0;
  return users;
}

#if defined(__unix__) && !defined(__ANDROID__)
// Where execlp would find the program: each folder of PATH (an empty entry is the current
// folder), or the C library's default search path when PATH is unset.
bool onSearchPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/bin:/usr/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return true;
    start = end + 1;
  }
  return false;
}
#endif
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

bool openUrl(const std::string& url, std::string* reason) {
#if defined(__unix__) && !defined(__ANDROID__)
  // SDL hands the address to xdg-open from a grandchild and answers success even when there is
  // none to start, so a missing opener would pass in silence.
  if (!onSearchPath("xdg-open")) {
    if (reason) *reason = "no xdg-open on the PATH to hand it to a browser";
    return false;
  }
#endif
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  if (reason) *reason = SDL_GetError();
  return false;
}

bool acquireVideo(std::string* reason) {
  if (!startVideo(reason)) return false;
  ++videoUsers();
  applyCursor();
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
