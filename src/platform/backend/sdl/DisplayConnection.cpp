#include "backend/sdl/DisplayConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#ifdef __linux__
#include <X11/Xlib.h>
#include <X11/Xlibint.h>  // the connection's own range of ids, and how Xlib reads an event off the wire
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
  Uint32 window = 0;            // SDL's id of the window noted
  bool windowDestroyed = false;  // by another program
  std::atomic<int> windowsBeingMade{0};
#ifdef __linux__
  XIOErrorHandler xlibBefore = nullptr;
  XErrorHandler xlibErrorsBefore = nullptr;
  int glxErrors = 0;  // GLX's first error code on the display; 0 where the window has no GLX
  bool xlibHandled = false;
  Display* destroyEventsRead = nullptr;  // the display whose DestroyNotify events are looked at as read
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

// The ending, on the thread that found the loss. Two findings may race (a DestroyNotify read on
// one thread, an error about the window on another): the second waits for the first's end, or
// returns where the first one's ending made it.
void endForTheLoss() {
  static std::atomic_flag begun = ATOMIC_FLAG_INIT;
  thread_local bool endingHere = false;
  if (begun.test_and_set()) {
    if (endingHere) return;
    for (;;) pause();
  }
  endingHere = true;
  const bool abandoned = isAbandoned();
  if (const std::function<void(bool)> gone = connection().gone) gone(abandoned);
  runtime::writeStandardErrorLine(runtime::fatalLine(lostDisplayLine()));
  _exit(runtime::fatalExitCode & 0xFF);
}

void endForTheDestroyedWindow() {
  {
    Connection& state = connection();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.windowDestroyed = true;
  }
  endForTheLoss();
}

#ifdef __linux__
// GLX's errors about drawables, counted from its first error code (its protocol header needs the
// server's own types).
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadWindow = 12;

// "x11 \":1\"", as the lines about a lost display name it.
std::string x11DisplayName(Display* display) { return std::string("x11 \"") + DisplayString(display) + "\""; }

// For a line about a display lost before any window of it was noted.
void nameTheDisplay(Display* display) {
  Connection& state = connection();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.name.empty()) state.name = x11DisplayName(display);
}

// Xlib ends the process once this returns.
int onXlibConnectionLost(Display* display) {
  nameTheDisplay(display);
  endForTheLoss();
  _exit(runtime::fatalExitCode & 0xFF);
}

// The X window of the window noted while SDL still has it (0 once SDL destroyed it itself). Read
// when asked: SDL may make a window's X window anew.
unsigned long xWindowOfTheGame() {
  Uint32 id = 0;
  {
    Connection& state = connection();
    const std::lock_guard<std::mutex> lock(state.mutex);
    id = state.window;
  }
  SDL_Window* window = id ? SDL_GetWindowFromID(id) : nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

// A resource the connection made: one a window being made may be, before SDL gives its X window.
bool ofTheConnectionsMaking(Display* display, XID resource) {
  return (resource & ~display->resource_mask) == display->resource_base;
}

bool aboutTheGamesWindow(Display* display, XID resource) {
  return resource != 0 && (resource == xWindowOfTheGame() ||
                           (connection().windowsBeingMade > 0 && ofTheConnectionsMaking(display, resource)));
}

// Such an error names a window or drawable that no longer exists: ours only once another program
// destroyed it. Xlib's own handler would write six lines and end with 1, nothing saved.
int onXlibError(Display* display, XErrorEvent* error) {
  const int code = error->error_code;
  const int glx = connection().glxErrors;
  const bool gone = code == BadWindow || code == BadDrawable ||
                    (glx > 0 && (code == glx + kGlxBadDrawable || code == glx + kGlxBadWindow));
  if (gone && aboutTheGamesWindow(display, error->resourceid)) {
    nameTheDisplay(display);
    endForTheDestroyedWindow();
    return 0;  // one more while the ending runs on this thread
  }
  const XErrorHandler before = connection().xlibErrorsBefore;
  return before ? before(display, error) : 0;
}

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent xlibReadsDestroyNotify = nullptr;

// The window's DestroyNotify, which may come before any request fails on it (a paused game draws
// nothing, SDL waits for the window's map), looked at as Xlib reads it. Xlib's lock is held here:
// the connection's reading is ended, and whatever waits on it wakes to its I/O error handler.
Bool onDestroyNotifyRead(Display* display, XEvent* event, xEvent* wire) {
  const Bool queued = xlibReadsDestroyNotify(display, event, wire);
  if (event->type != DestroyNotify || event->xdestroywindow.window != xWindowOfTheGame()) return queued;
  Connection& state = connection();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.windowDestroyed = true;
  if (state.socket >= 0) shutdown(state.socket, SHUT_RD);
  return queued;
}

void readDestroyEventsOf(Connection& state, Display* display) {
  if (state.destroyEventsRead == display) return;
  const WireToEvent before = XESetWireToEvent(display, DestroyNotify, onDestroyNotifyRead);
  if (before != onDestroyNotifyRead) xlibReadsDestroyNotify = before;
  state.destroyEventsRead = display;
}

int glxFirstError(Display* display, SDL_Window* window) {
  int opcode = 0, firstEvent = 0, firstError = 0;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0 ||
      !XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError))
    return 0;
  return firstError;
}

// Otherwise Xlib's own handlers (behind SDL's for errors) write lines of their own and exit with 1.
// Taken again where another handler was put in since.
void handleXlibLosses(Connection& state) {
  const XIOErrorHandler ioBefore = XSetIOErrorHandler(onXlibConnectionLost);
  const XErrorHandler before = XSetErrorHandler(onXlibError);
  if (!state.xlibHandled || ioBefore != onXlibConnectionLost) state.xlibBefore = ioBefore;
  if (!state.xlibHandled || before != onXlibError) state.xlibErrorsBefore = before;
  state.xlibHandled = true;
}

// The handlers before are given back only where ours are still in: SDL's video, once ended, has put
// back the one it found as it started, and the next start saves what it finds as the one to call.
void leaveXlibLosses(Connection& state) {
  if (!state.xlibHandled) return;
  const XIOErrorHandler ioNow = XSetIOErrorHandler(state.xlibBefore);
  if (ioNow != onXlibConnectionLost) XSetIOErrorHandler(ioNow);
  const XErrorHandler now = XSetErrorHandler(state.xlibErrorsBefore);
  if (now != onXlibError) XSetErrorHandler(now);
  state.xlibHandled = false;
  state.destroyEventsRead = nullptr;  // SDL closed its display
}
#endif
} // namespace

std::function<void(bool abandoned)> setDisplayGoneEnding(std::function<void(bool abandoned)> ending) {
  std::swap(connection().gone, ending);
  return ending;
}

void watchTheDisplay() {
#ifdef __linux__
  const char* driver = SDL_GetCurrentVideoDriver();
  Connection& state = connection();
  if (driver && std::strcmp(driver, "x11") == 0) {
    const std::lock_guard<std::mutex> lock(state.mutex);
    handleXlibLosses(state);
  }
#endif
}

MakingAWindow::MakingAWindow() { ++connection().windowsBeingMade; }
MakingAWindow::~MakingAWindow() { --connection().windowsBeingMade; }

void windowGoes(SDL_Window* window) {
  Connection& state = connection();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.window == SDL_GetWindowID(window)) state.window = 0;
}

void noteDisplayOf(SDL_Window* window) {
  Connection& state = connection();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (state.noted || !SDL_GetWindowWMInfo(window, &info)) return;
#ifdef __linux__
  const bool onX = info.subsystem == SDL_SYSWM_X11 && info.info.x11.display;
  if (onX) {
    state.glxErrors = glxFirstError(info.info.x11.display, window);  // asks the server
    readDestroyEventsOf(state, info.info.x11.display);  // takes Xlib's lock, which its reading holds while taking ours
  }
#endif
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.noted = true;
  state.abandoned = false;
  state.window = SDL_GetWindowID(window);
  state.windowDestroyed = false;
  if (info.subsystem == SDL_SYSWM_WAYLAND && info.info.wl.display) {
    state.wayland = info.info.wl.display;
    state.socket = fcntl(wl_display_get_fd(state.wayland), F_DUPFD_CLOEXEC, 3);
    state.name = waylandDisplayName(peerPath(state.socket), std::getenv("XDG_RUNTIME_DIR"));
  }
#ifdef __linux__
  if (onX) {
    state.socket = fcntl(ConnectionNumber(info.info.x11.display), F_DUPFD_CLOEXEC, 3);
    state.name = x11DisplayName(info.info.x11.display);
    handleXlibLosses(state);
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
  state.window = 0;
  state.windowDestroyed = false;
#ifdef __linux__
  leaveXlibLosses(state);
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
  Connection& state = connection();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.windowDestroyed) return "Lost the game's window (" + state.name + ": destroyed by another program)";
  return "Lost the connection to the display" + (state.name.empty() ? std::string() : " (" + state.name + ")");
}

std::string waylandDisplayName(const std::string& socketPath, const char* runtimeFolder) {
  if (socketPath.empty()) return "wayland, the socket it was handed";
  const std::string folder = runtimeFolder && *runtimeFolder ? std::string(runtimeFolder) + "/" : std::string();
  const bool inFolder = !folder.empty() && socketPath.size() > folder.size() && socketPath.starts_with(folder);
  return "wayland \"" + (inFolder ? socketPath.substr(folder.size()) : socketPath) + "\"";
}

} // namespace backend::sdl
