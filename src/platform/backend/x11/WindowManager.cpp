/*
 * Asks the X server, over a short-lived connection of its own, whether the root window carries a
 * window manager's check property.
 */
#include "backend/x11/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace backend::x11 {

std::optional<bool> windowManagerRuns() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  // With True the atom is only looked up, not created; None means nobody has interned it, so the
  // property cannot exist.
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

} // namespace backend::x11
