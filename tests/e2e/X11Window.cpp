/*
 * Asks an X server about windows through Xlib and turns the replies into plain numbers, strings
 * and Picture values. find() walks the window tree for a matching owner and title, and the id it
 * returns is what the size, state and grab queries take. These queries go through display_, which
 * is null when no server could be opened, and then give an empty, zero or false result. An id can
 * go stale whenever its owner closes the window, so a failed request also ends in such a result.
 * Only the pair that claims and withdraws a window manager changes anything on the server.
 */
#include "e2e/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "backend/png/PngCodec.h"

namespace e2e {

namespace {
Display* asDisplay(void* d) { return static_cast<Display*>(d); }
Display* asDisplay(const std::shared_ptr<void>& d) { return asDisplay(d.get()); }

// The 32-bit items of a window property of one type (Xlib hands them over as longs).
std::vector<long> property(Display* display, Window window, const char* name, Atom type, long most = 64) {
  // A missing property, or one of another type than asked for, leaves the list empty. `most`
  // counts 32-bit items, so a longer property is cut off there.
  Atom actualType;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<long> items;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, most, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      data && format == 32)
    items.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) XFree(data);
  return items;
}

// No value at all, rather than 0, when the property is missing, so find() never takes such a
// window for a given process.
std::optional<long> cardinalProperty(Display* display, Window window, const char* name) {
  const std::vector<long> items = property(display, window, name, XA_CARDINAL, 1);
  if (items.size() != 1) return std::nullopt;
  return items[0];
}

// A text property in UTF-8, whatever text type it was written in (STRING, COMPOUND_TEXT, UTF8_STRING).
std::optional<std::string> textProperty(Display* display, Window window, Atom name) {
  XTextProperty text{};
  if (!XGetTextProperty(display, window, &text, name) || !text.value) return std::nullopt;
  char** list = nullptr;
  int count = 0;
  std::optional<std::string> value;
  // A positive result is the number of characters that could not be converted and still comes with
  // a list; only negative results are errors. Of several strings in the property the first is
  // taken.
  if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list && count > 0) value = list[0];
  if (list) XFreeStringList(list);
  XFree(text.value);
  return value;
}

// The name a window manager shows: _NET_WM_NAME, else the older WM_NAME.
std::optional<std::string> titleOf(Display* display, Window window) {
  if (auto title = textProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False))) return title;
  return textProperty(display, window, XA_WM_NAME);
}

// Lists the window before its children, to any depth: a window manager may put a program's window
// inside a frame of its own, so the root's direct children are not enough. A window that vanishes
// during the walk stays in the list without children.
void collect(Display* display, Window window, std::vector<Window>& out) {
  out.push_back(window);
  Window root, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) collect(display, children[i], out);
  if (children) XFree(children);
}
} // namespace

// The rectangle is clipped at the right and bottom edges only, so x and y must not be negative. At
// level 200 the pixel 0xC8C8C8 counts, while 0xC8C8C7 does not, its blue being 199.
int32_t Picture::countBright(int32_t x, int32_t y, int32_t w, int32_t h, int32_t level) const {
  int32_t n = 0;
  for (int32_t j = y; j < y + h && j < height; ++j)
    for (int32_t i = x; i < x + w && i < width; ++i) {
      const uint32_t p = at(i, j);
      if (int32_t(p >> 16 & 255) >= level && int32_t(p >> 8 & 255) >= level && int32_t(p & 255) >= level) ++n;
    }
  return n;
}

// One channel is enough here, and it must exceed the level: at 24, 0x190000 counts (red is 25) and
// 0x181818 does not. Clipping is as in countBright.
int32_t Picture::countLit(int32_t x, int32_t y, int32_t w, int32_t h, int32_t level) const {
  int32_t n = 0;
  for (int32_t j = y; j < y + h && j < height; ++j)
    for (int32_t i = x; i < x + w && i < width; ++i) {
      const uint32_t p = at(i, j);
      if (int32_t(p >> 16 & 255) > level || int32_t(p >> 8 & 255) > level || int32_t(p & 255) > level) ++n;
    }
  return n;
}

// A single 0xFF0000 pixel gives 255 / 3 = 85. An empty picture gives 0 instead of a division by
// zero.
double Picture::meanBrightness() const {
  double sum = 0;
  for (uint32_t p : pixels) sum += (p >> 16 & 255) + (p >> 8 & 255) + (p & 255);
  return pixels.empty() ? 0 : sum / (3.0 * static_cast<double>(pixels.size()));
}

bool Picture::save(const std::string& path) const {
  std::vector<uint8_t> rgba(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgba[i * 4] = static_cast<uint8_t>(pixels[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
    // Pixels carry no alpha; the PNG must be made opaque or the picture would be saved
    // see-through.
    rgba[i * 4 + 3] = 255;
  }
  auto png = backend::png::encode(width, height, rgba);
  if (!png) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  return static_cast<bool>(file);
}

// A window that goes away between two requests is an error reply, not a reason to end the tests.
static int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Xlib's default error handler exits the process, so the replacement, which holds for every
// connection, is set before the first request. With no server to reach, the 100 attempts take
// about 5 s before null comes back.
static Display* openDisplay(const char* name) {
  XSetErrorHandler(ignoreErrors);
  // A server that is resetting answers "Resource temporarily unavailable" for a moment.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (Display* display = XOpenDisplay(name)) return display;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

X11Window::X11Window() {
  // Set up once, on the first use, and a failure is kept as well: DISPLAY has to be right before
  // the first X11Window is made. The empty deleter keeps the connection open when the last object
  // goes.
  static const std::shared_ptr<void> shared(std::getenv("DISPLAY") ? openDisplay(nullptr) : nullptr, [](void*) {});
  display_ = shared;
}

X11Window::X11Window(const std::string& display) {
  // Copies of the object share this connection, and the last one closes it. If opening fails,
  // display_ stays null and connected() says so.
  if (Display* opened = openDisplay(display.c_str()))
    display_.reset(opened, [](void* d) { XCloseDisplay(asDisplay(d)); });
}

bool X11Window::hasFont(const std::string& pattern) const {
  if (!display_) return false;
  int count = 0;
  char** names = XListFonts(asDisplay(display_), pattern.c_str(), 1, &count);
  if (names) XFreeFontNames(names);
  return count > 0;
}

std::optional<unsigned long> X11Window::find(const std::string& title, int pid, bool unmappedToo) const {
  if (!display_) return std::nullopt;
  Display* display = asDisplay(display_);
  std::vector<Window> windows;
  collect(display, DefaultRootWindow(display), windows);
  for (Window window : windows) {
    XWindowAttributes attributes;
    // IsViewable requires the window's ancestors to be mapped too. A window destroyed since
    // collect() fails the request and is passed over.
    if (!XGetWindowAttributes(display, window, &attributes) || (attributes.map_state != IsViewable && !unmappedToo))
      continue;
    // A window that names no process is passed over as well, unless pid is 0.
    if (pid != 0 && cardinalProperty(display, window, "_NET_WM_PID") != pid) continue;
    if (titleOf(display, window) == title) return window;
  }
  return std::nullopt;
}

bool X11Window::size(unsigned long window, int32_t& width, int32_t& height) const {
  XWindowAttributes attributes;
  // On failure width and height keep the caller's values.
  if (!display_ || !XGetWindowAttributes(asDisplay(display_), window, &attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

bool X11Window::position(unsigned long window, int32_t& x, int32_t& y) const {
  if (!display_) return false;
  Display* display = asDisplay(display_);
  Window child;
  int screenX = 0, screenY = 0;
  // The attributes' x and y are relative to the parent, which may be a window manager's frame, so
  // the window's own corner (0, 0) is translated to the root instead.
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &screenX, &screenY, &child))
    return false;
  x = screenX;
  y = screenY;
  return true;
}

bool X11Window::screenSize(int32_t& width, int32_t& height) const {
  return display_ && size(DefaultRootWindow(asDisplay(display_)), width, height);
}

unsigned long X11Window::root() const { return display_ ? DefaultRootWindow(asDisplay(display_)) : 0; }

// The result need not be a window: X also reports None (0) and PointerRoot (1) here.
unsigned long X11Window::focus() const {
  Window focused = 0;
  int revert = 0;
  if (display_) XGetInputFocus(asDisplay(display_), &focused, &revert);
  return focused;
}

std::vector<std::string> X11Window::netWmState(unsigned long window) const {
  std::vector<std::string> names;
  if (!display_) return names;
  Display* display = asDisplay(display_);
  for (long atom : property(display, window, "_NET_WM_STATE", XA_ATOM))
    if (char* name = XGetAtomName(display, static_cast<Atom>(atom))) {
      names.emplace_back(name);
      XFree(name);
    }
  return names;
}

bool X11Window::iconic(unsigned long window) const {
  if (!display_) return false;
  Display* display = asDisplay(display_);
  // The property's type is the atom WM_STATE itself; the first of its items is the state.
  const std::vector<long> state = property(display, window, "WM_STATE", XInternAtom(display, "WM_STATE", False), 2);
  return !state.empty() && state[0] == IconicState;
}

std::vector<long> X11Window::frameExtents(unsigned long window) const {
  if (!display_) return {};
  return property(asDisplay(display_), window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
}

bool X11Window::windowManagerRuns() const {
  if (!display_) return false;
  Display* display = asDisplay(display_);
  // Only the property's presence is tested, so a claim made by claimWindowManager() counts too.
  return property(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).size() == 1;
}

unsigned long X11Window::claimWindowManager() const {
  if (!display_) return 0;
  Display* display = asDisplay(display_);
  // Never mapped, so nothing shows. The property goes on this window as well as on the root,
  // because clients check that the window named on the root names itself.
  Window claim = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  for (Window on : {claim, DefaultRootWindow(display)})
    XChangeProperty(display, on, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&claim), 1);
  // The server has handled the claim once this returns, so a program started next will see it.
  XSync(display, False);
  return claim;
}

void X11Window::withdrawWindowManager(unsigned long claim) const {
  if (!display_ || !claim) return;
  Display* display = asDisplay(display_);
  // The root stops naming the window before it is destroyed, so no client is sent to a window that
  // is gone.
  XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
  XDestroyWindow(display, claim);
  XSync(display, False);
}

std::optional<Picture> X11Window::grab(unsigned long window) const {
  int32_t width = 0, height = 0;
  if (!size(window, width, height)) return std::nullopt;
  // The server refuses this for a window that is unmapped or partly off the screen; the ignored
  // error then shows up as a null image.
  XImage* image = XGetImage(asDisplay(display_), window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      picture.pixels[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
  XDestroyImage(image);
  return picture;
}

} // namespace e2e
