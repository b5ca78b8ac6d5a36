#pragma once
// What a dialog of the program's own (the fatal error's box) asks of SDL beyond a NativeWindow:
// the usable area of the screen it opens on, a smallest size, input for it alone (no event of a
// window before it, no press of a key held down from before it showed), and a part of a
// borderless window, drawn by the window itself (its title bar), that moves the window when
// dragged (SDL_SetWindowHitTest: _NET_WM_MOVERESIZE on X11, the shell's move on Wayland).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/RenderTypes.h"

union SDL_Event;

namespace backend::sdl {

// The usable area (without panels and docks, where the window system says) of the display a
// centred window opens on; empty when SDL cannot tell. Needs acquireVideo() first.
render::PixelClip usableScreenArea();

// The window (NativeWindow::handle()) is never made smaller than this, by the player or a tiling
// window manager.
void setMinimumSize(void* window, int32_t width, int32_t height);

// The window's size as its smallest and largest, sent on Wayland to go with the next frame (call
// it before the first). A tiling compositor (sway) floats a window whose limits match only if
// they come with its first buffer; SDL sends them only with a commit of their own, which before
// the first buffer would apply the window geometry libdecor set to an empty surface (mutter warns
// of that). Nothing elsewhere: on X11 SDL's hints already say so as the window maps.
void keepSizeFromTheFirstFrame(void* window);

// While it lives, what a dialog (opened after it) reads from pollEvent is for the dialog alone.
// The queue starts empty: what it held was for windows that went (the game's, whose SDL window id
// a dialog after the video's restart has again). And a press of a key that answers a dialog
// (input::KeyCodes' ENTER, SPACE or ESCAPE) never comes while it was held down before the
// keyboard came to the dialog's window, until it is let go: on X11 a key held while the focus
// moves comes to the new window as a fresh press once the server repeats it. What was held is
// what the X server reports as the keyboard comes (KeymapNotify, which it sends right after each
// FocusIn and EnterNotify, before any key sent to the window since): a press after that comes
// after the report, so a key pressed as the dialog maps answers it, and one pressed before never
// does. Elsewhere SDL repeats only a press it saw. A click that gives the window the focus
// reaches it too.
class DialogInput {
public:
  DialogInput();
  ~DialogInput();
  DialogInput(const DialogInput&) = delete;
  DialogInput& operator=(const DialogInput&) = delete;

private:
  static int filter(void* self, SDL_Event* event);

  std::vector<uint32_t> held_;      // X key codes of answer keys held since before the keyboard came
  void* display_ = nullptr;         // the X display they are of
  uint8_t windowSystemEvents_ = 0;  // whether SDL queued the window system's own events before
  int (*filterBefore_)(void*, SDL_Event*) = nullptr;
  void* filterDataBefore_ = nullptr;
  std::optional<std::string> clickThroughBefore_;  // SDL's hint for it before, where one was set
};

// While it lives, a press at a point of the window for which `draggable` is true (window pixels)
// starts a move of the window instead of reaching the program.
class DragArea {
public:
  DragArea(void* window, std::function<bool(int32_t x, int32_t y)> draggable);
  ~DragArea();
  DragArea(const DragArea&) = delete;
  DragArea& operator=(const DragArea&) = delete;

  bool taken() const { return taken_; }  // false: the video driver moves no window this way

private:
  void* window_;
  std::function<bool(int32_t, int32_t)> draggable_;
  bool taken_ = false;
};

} // namespace backend::sdl
