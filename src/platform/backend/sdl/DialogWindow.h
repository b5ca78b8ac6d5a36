#pragma once
// What a dialog of the program's own (the fatal error's box) asks of SDL beyond a NativeWindow:
// the usable area of the screen it opens on, a smallest size, the keys held down from before it
// showed, and a part of a borderless window, drawn by the window itself (its title bar), that
// moves the window when dragged (SDL_SetWindowHitTest: _NET_WM_MOVERESIZE on X11, the shell's
// move on Wayland).
#include <cstdint>
#include <functional>

#include "render/RenderTypes.h"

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

// Whether the window system has the key (input::KeyCodes' ENTER, SPACE or ESCAPE, the keys that
// answer a dialog) held down now. SDL knows only of presses it saw: on X11 a key held while the
// focus moves to a new window comes to it as a fresh press once the server repeats it. False on
// other window systems, where SDL repeats only a press it saw.
bool dialogKeyHeld(void* window, int32_t keyCode);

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
