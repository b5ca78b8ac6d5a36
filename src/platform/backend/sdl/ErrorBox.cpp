#include "backend/sdl/ErrorBox.h"

#include <SDL.h>

#include "backend/sdl/DriverNames.h"
#include "backend/sdl/VideoStart.h"

#ifdef __linux__
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#endif

namespace backend::sdl {

namespace {

#ifdef __linux__
// An EWMH window manager names a window of its own on the root window; nothing when no X display
// opens.
std::optional<bool> x11WindowManagerRuns() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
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

volatile pid_t boxOwner = 0;  // the process showing the box; 0 while none shows

// In the child SDL forks to show the box: it is killed when the process showing the box ends.
void tieChildToBoxOwner() {
  if (boxOwner == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != boxOwner) _exit(1);  // the owner ended before the tie was made
}

// While it lives, a child forked to show the box ends with the process that shows it.
class TyingChildrenToTheBox {
public:
  TyingChildrenToTheBox() {
    static std::once_flag once;
    std::call_once(once, [] { pthread_atfork(nullptr, nullptr, tieChildToBoxOwner); });
    boxOwner = getpid();
  }
  ~TyingChildrenToTheBox() { boxOwner = 0; }
  TyingChildrenToTheBox(const TyingChildrenToTheBox&) = delete;
  TyingChildrenToTheBox& operator=(const TyingChildrenToTheBox&) = delete;
};
#endif

} // namespace

ErrorBoxWay errorBoxWay(bool startFoundNoDisplay) {
#ifdef __linux__
  // SDL shows its box on X, first, wherever an X display opens when there is no window yet; the
  // game's own window shows it on Wayland; no box shows on any other driver.
  for (const std::string& driver : driversSeenNow(startFoundNoDisplay)) {
    if (isDriverAmong(driver, {"wayland"})) return ErrorBoxWay::OwnWindow;
    if (!isDriverAmong(driver, {"x11"})) continue;
    if (const std::optional<bool> managed = x11WindowManagerRuns())
      return *managed ? ErrorBoxWay::SdlBox : ErrorBoxWay::NoBox;
  }
  return ErrorBoxWay::NoBox;
#else
  return driversSeenNow(startFoundNoDisplay).empty() ? ErrorBoxWay::NoBox : ErrorBoxWay::SdlBox;
#endif
}

bool showErrorBox(const std::string& title, const std::string& message, void* nativeWindow) {
#ifdef __linux__
  const TyingChildrenToTheBox tie;
#endif
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                  static_cast<SDL_Window*>(nativeWindow)) == 0;
}

} // namespace backend::sdl
