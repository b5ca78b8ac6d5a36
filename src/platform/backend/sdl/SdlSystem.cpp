#include "backend/sdl/SdlSystem.h"

#include <SDL.h>

#if defined(__unix__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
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

// How the opener ended: "" when it did its work, else what a player is told.
std::string openerOutcome(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) return "xdg-open exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "xdg-open was ended by signal " + std::to_string(WTERMSIG(status));
  return "";
}

// Waits for the opener on a thread of its own, so the frame loop never does; waitpid needs no
// SIGCHLD handler. A child someone else reaped is not heard of.
void watchOpener(pid_t opener, OpenerEnded ended) {
  try {
    std::thread([opener, ended = std::move(ended)] {
      int status = 0;
      pid_t waited = -1;
      do waited = ::waitpid(opener, &status, 0);
      while (waited < 0 && errno == EINTR);
      if (waited == opener && ended) ended(openerOutcome(status));
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the opener still runs, its end goes unheard.
  }
}

// xdg-open with the address as its one argument, never through a shell.
bool startOpener(const std::string& url, std::string* reason, OpenerEnded ended) {
  std::string program = "xdg-open", address = url;
  char* arguments[] = {program.data(), address.data(), nullptr};
  pid_t opener = 0;
  const int error = ::posix_spawnp(&opener, program.c_str(), nullptr, nullptr, arguments, environ);
  if (error != 0) {
    if (reason) *reason = std::string("xdg-open cannot be started: ") + std::strerror(error);
    return false;
  }
  watchOpener(opener, std::move(ended));
  return true;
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

bool openUrl(const std::string& url, std::string* reason, OpenerEnded ended) {
#if defined(__unix__) && !defined(__ANDROID__)
  // SDL hands the address to xdg-open from a grandchild and answers success whether the opener
  // is there or not and whatever it ends with: the game starts it and waits for it itself.
  if (!onSearchPath("xdg-open")) {
    if (reason) *reason = "no xdg-open on the PATH to hand it to a browser";
    return false;
  }
  return startOpener(url, reason, std::move(ended));
#else
  if (SDL_OpenURL(url.c_str()) != 0) {
    if (reason) *reason = SDL_GetError();
    return false;
  }
  if (ended) ended("");
  return true;
#endif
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
