#include "backend/sdl/VideoStart.h"

#include <SDL.h>

#include <cstdlib>

#include "backend/sdl/VideoStartLines.h"

namespace backend::sdl {

namespace {
constexpr Uint32 kVideoAndEvents = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

bool absolute(const std::optional<std::string>& path) { return path && path->front() == '/'; }

// Drivers that draw into memory or nowhere, which a player names when that is what they want.
bool showsNothing(const std::string& driver) {
  for (const char* unseen : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver.c_str(), unseen) == 0) return true;
  return false;
}

// libwayland reaches a relative WAYLAND_DISPLAY only through XDG_RUNTIME_DIR, and says so on
// standard error when that is missing.
bool waylandReachable(const DisplayEnvironment& environment) {
  return environment.waylandDisplay && (absolute(environment.waylandDisplay) || absolute(environment.runtimeFolder));
}

std::string described(const char* name, const std::optional<std::string>& value) {
  return std::string(name) + (value ? " is \"" + *value + "\"" : " is not set");
}

std::vector<std::string> compiledDrivers() {
  std::vector<std::string> drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    if (const char* driver = SDL_GetVideoDriver(i)) drivers.emplace_back(driver);
  return drivers;
}
} // namespace

DisplayEnvironment DisplayEnvironment::current() {
  return {variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("XDG_RUNTIME_DIR")};
}

std::string displayDrivers(const std::vector<std::string>& compiled, const DisplayEnvironment& environment) {
  std::string drivers;
  for (const std::string& driver : compiled) {
    if (showsNothing(driver)) continue;
    if (SDL_strcasecmp(driver.c_str(), "wayland") == 0 && !waylandReachable(environment)) continue;
    drivers += (drivers.empty() ? "" : ",") + driver;
  }
  return drivers;
}

std::string noDisplayReason(const DisplayEnvironment& environment) {
  return "found no display to open it on (" + described("DISPLAY", environment.display) + "; " +
         described("WAYLAND_DISPLAY", environment.waylandDisplay) + ")";
}

bool startVideo(std::string* reason) {
  const VideoStartLines libraryLines;
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (named && *named) {
    if (SDL_InitSubSystem(kVideoAndEvents) == 0) return true;
    if (reason) *reason = SDL_GetError();
    return false;
  }
  const DisplayEnvironment environment = DisplayEnvironment::current();
  const std::string drivers = displayDrivers(compiledDrivers(), environment);
  bool started = false;
  if (!drivers.empty()) {
    // Above an empty SDL_VIDEODRIVER, and for this start only.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    started = SDL_InitSubSystem(kVideoAndEvents) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (!started && reason) *reason = noDisplayReason(environment);
  return started;
}

} // namespace backend::sdl
