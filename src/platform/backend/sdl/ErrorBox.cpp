#include "backend/sdl/ErrorBox.h"

#include <SDL.h>

#include <mutex>

#ifdef __linux__
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace backend::sdl {

namespace {

bool isDriver(const char* driver, const char* name) { return driver && SDL_strcasecmp(driver, name) == 0; }

#ifdef __linux__
// An EWMH window manager names a window of its own on the root window.
bool x11WindowManagerRuns() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool named = check != None &&
                     XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  XCloseDisplay(display);
  return named;
}

volatile sig_atomic_t signalStatus = 1;
volatile pid_t boxOwner = 0;  // the process showing the box; 0 while none shows

void endOnSignal(int) { _exit(signalStatus); }

// In the child SDL forks to show the box: it is killed when the process showing the box ends.
void tieChildToBoxOwner() {
  if (boxOwner == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != boxOwner) _exit(signalStatus);  // the owner ended before the tie was made
}

// While it lives, SIGTERM and SIGINT end the process (SDL's own handlers only queue a quit event,
// which nobody reads while the box waits) and a forked child ends with its parent.
class EndingOnSignals {
public:
  explicit EndingOnSignals(int status) {
    static std::once_flag once;
    std::call_once(once, [] { pthread_atfork(nullptr, nullptr, tieChildToBoxOwner); });
    signalStatus = status;
    boxOwner = getpid();
    struct sigaction ending {};
    ending.sa_handler = endOnSignal;
    sigemptyset(&ending.sa_mask);
    sigaction(SIGTERM, &ending, &term_);
    sigaction(SIGINT, &ending, &interrupt_);
  }
  ~EndingOnSignals() {
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGINT, &interrupt_, nullptr);
    boxOwner = 0;
  }
  EndingOnSignals(const EndingOnSignals&) = delete;
  EndingOnSignals& operator=(const EndingOnSignals&) = delete;

private:
  struct sigaction term_ {};
  struct sigaction interrupt_ {};
};
#endif

} // namespace

bool errorBoxCanBeAnswered() {
  const char* driver = SDL_GetCurrentVideoDriver();  // null until video starts
  if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
  if (isDriver(driver, "dummy") || isDriver(driver, "offscreen")) return false;
#ifdef __linux__
  if (isDriver(driver, "x11") || (!driver && SDL_getenv("DISPLAY"))) return x11WindowManagerRuns();
  if (!driver && !SDL_getenv("WAYLAND_DISPLAY")) return false;  // no display to show it on
#endif
  return true;
}

bool showErrorBox(const std::string& title, const std::string& message, void* nativeWindow, int statusOnSignal) {
#ifdef __linux__
  const EndingOnSignals ending(statusOnSignal);
#else
  (void)statusOnSignal;
#endif
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                  static_cast<SDL_Window*>(nativeWindow)) == 0;
}

} // namespace backend::sdl
