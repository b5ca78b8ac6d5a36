#pragma once
// A look at another program's window on the X display the tests run on: find it by title,
// read its size, grab its pixels and save them as PNG for a person to look at.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top to bottom

  uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Pixels of the rectangle whose every channel is at least `level`.
  int32_t countBright(int32_t x, int32_t y, int32_t w, int32_t h, int32_t level = 200) const;
  // Pixels of the rectangle that are not black (any channel above `level`).
  int32_t countLit(int32_t x, int32_t y, int32_t w, int32_t h, int32_t level = 24) const;
  double meanBrightness() const;  // 0..255 over all channels
  bool save(const std::string& path) const;
};

// Every X11Window on $DISPLAY shares one connection, open until the tests end: when its last
// client leaves, the X server resets and for a moment refuses new ones, which the next game
// (or the next look at it) would meet.
class X11Window {
public:
  X11Window();
  explicit X11Window(const std::string& display);  // another server (":N"), on a connection of its own

  bool connected() const { return display_ != nullptr; }
  // The id of a window whose title is exactly `title` and that belongs to `pid` (any owner for
  // pid 0), if any; only a mapped (shown) one unless `unmappedToo`. The title is read as a window
  // manager reads it: _NET_WM_NAME, else WM_NAME of any text type.
  std::optional<unsigned long> find(const std::string& title, int pid, bool unmappedToo = false) const;
  bool size(unsigned long window, int32_t& width, int32_t& height) const;
  bool position(unsigned long window, int32_t& x, int32_t& y) const;  // on the screen
  bool screenSize(int32_t& width, int32_t& height) const;
  unsigned long root() const;  // the screen's root window
  unsigned long focus() const;  // the window that has the keyboard (the input focus)
  // What the window manager says of the window: _NET_WM_STATE's atom names, and whether its
  // WM_STATE is iconic (minimized). Without a window manager both stay empty.
  std::vector<std::string> netWmState(unsigned long window) const;
  bool iconic(unsigned long window) const;
  // The frame the window manager put around the window (_NET_FRAME_EXTENTS: left, right, top,
  // bottom); empty where it says none.
  std::vector<long> frameExtents(unsigned long window) const;
  bool windowManagerRuns() const;  // an EWMH window manager manages the screen
  // Says on the root window that an EWMH window manager runs, as one does (a window of its own,
  // named on the root), without managing anything; withdraw takes the claim back.
  unsigned long claimWindowManager() const;
  void withdrawWindowManager(unsigned long claim) const;
  std::optional<Picture> grab(unsigned long window) const;
  bool hasFont(const std::string& pattern) const;  // the server has a core font matching the XLFD pattern

private:
  std::shared_ptr<void> display_;  // a Display
};

} // namespace e2e
