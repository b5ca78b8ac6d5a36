#include "backend/sdl/ErrorBox.h"

#include "backend/sdl/DriverNames.h"
#include "backend/sdl/VideoStart.h"

#ifdef __linux__
#include <X11/Xatom.h>
#include <X11/Xlib.h>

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
#endif

} // namespace

bool errorBoxCanShow(bool startFoundNoDisplay) {
#ifdef __linux__
  // The first driver a window could be seen on decides, as it would for the box's window: Wayland
  // always, X where a window manager runs, no other (kmsdrm, offscreen) where nobody answers.
  for (const std::string& driver : driversSeenNow(startFoundNoDisplay)) {
    if (isDriverAmong(driver, {"wayland"})) return true;
    if (!isDriverAmong(driver, {"x11"})) continue;
    if (const std::optional<bool> managed = x11WindowManagerRuns()) return *managed;
  }
  return false;
#else
  return !driversSeenNow(startFoundNoDisplay).empty();
#endif
}

} // namespace backend::sdl
