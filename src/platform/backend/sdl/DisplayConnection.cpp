#include "backend/sdl/DisplayConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#ifdef __linux__
#include <X11/Xlib.h>
#endif

#include "runtime/HeldStandardError.h"
#include "runtime/TopLevel.h"

namespace backend::sdl {

namespace {
struct Connection {
  std::mutex mutex;         // the socket is shut down from other threads
  bool noted = false;
  int socket = -1;          // a descriptor of our own on the display's socket
  bool abandoned = false;
  wl_display* wayland = nullptr;
  std::string name;
  std::function<void(bool)> gone;
#ifdef __linux__
  XIOErrorHandler xlibBefore = nullptr;
  bool xlibHandled = false;
#endif
};

Connection& connection() {
  static Connection state;
  return state;
}

std::string peerPath(int socket) {
  sockaddr_un address{};
  socklen_t length = sizeof address;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      length <= offsetof(sockaddr_un, sun_path))
    return "";
  return std::string(address.sun_path, strnlen(address.sun_path, length - offsetof(sockaddr_un, sun_path)));
}

bool isAbandoned() {
  Connection& state = connection();
  const std::lock_guard<std::mutex> lock(state.mutex);
  return state.abandoned;
}

#ifdef __linux__
// Xlib ends the process once this returns: the ending is done here, on the thread that found it.
int onXlibConnectionLost(Display*) {
  const bool abandoned = isAbandoned();
  if (const std::function<void(bool)> gone = connection().gone) gone(abandoned);
  runtime::writeStandardErrorLine(runtime::fatalLine(lostDisplayLine()));
  _exit(runtime::fatalExitCode & 0xFF);
}
#endif
} // namespace

void setDisplayGoneEnding(std::function<void(bool abandoned)> ending) { connection().gone = std::move(ending); }

void noteDisplayOf(SDL_Window* window) {
  Connection& state = connection();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (state.noted || !SDL_GetWindowWMInfo(window, &info)) return;
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.noted = true;
  state.abandoned = false;
  if (info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.display) {
    state.wayland = info.info.wl.display;
    state.socket = fcntl(wl_display_get_fd(state.wayland), F_DUPFD_CLOEXEC, 3);
    state.name = waylandDisplayName(peerPath(state.socket), std::getenv("XDG_RUNTIME_DIR"));
  }
#ifdef __linux__
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
    state.socket = fcntl(ConnectionNumber(info.info.x11.display), F_DUPFD_CLOEXEC, 3);
    state.name = std::string("x11 \"") + DisplayString(info.info.x11.display) + "\"";
    // SDL leaves Xlib's own, which writes a line of its own and exits with 1.
    state.xlibBefore = XSetIOErrorHandler(onXlibConnectionLost);
    state.xlibHandled = true;
  }
#endif
}

void forgetDisplay() {
  Connection& state = connection();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.socket >= 0) close(state.socket);
  state.noted = false;
  state.socket = -1;
  state.wayland = nullptr;
  state.name.clear();
  state.abandoned = false;
#ifdef __linux__
  if (state.xlibHandled) XSetIOErrorHandler(state.xlibBefore);
  state.xlibHandled = false;
#endif
}

bool displayLost() {
  Connection& state = connection();
  const std::lock_guard<std::mutex> lock(state.mutex);
  return state.wayland && !state.abandoned && wl_display_get_error(state.wayland) != 0;
}

void abandonDisplay() {
  Connection& state = connection();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.socket < 0) return;
  state.abandoned = true;
  // Reading ends: a wait for the display's answer wakes to an end of file, which both display
  // libraries take for a lost connection. Writing stays as it was, so no write raises SIGPIPE.
  shutdown(state.socket, SHUT_RD);
}

std::string displayName() {
  Connection& state = connection();
  const std::lock_guard<std::mutex> lock(state.mutex);
  return state.name;
}

std::string lostDisplayLine() {
  const std::string name = displayName();
  return "Lost the connection to the display" + (name.empty() ? std::string() : " (" + name + ")");
}

std::string waylandDisplayName(const std::string& socketPath, const char* runtimeFolder) {
  if (socketPath.empty()) return "wayland, the socket it was handed";
  const std::string folder = runtimeFolder && *runtimeFolder ? std::string(runtimeFolder) + "/" : std::string();
  const bool inFolder = !folder.empty() && socketPath.size() > folder.size() && socketPath.starts_with(folder);
  return "wayland \"" + (inFolder ? socketPath.substr(folder.size()) : socketPath) + "\"";
}

} // namespace backend::sdl
