#include "backend/sdl/DialogWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/keysym.h>
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <wayland-client.h>
#endif

#include <string_view>
#include <vector>

#include "input/KeyCodes.h"

namespace backend::sdl {

render::PixelClip usableScreenArea() {
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return {};
  return {area.x, area.y, area.x + area.w, area.y + area.h};
}

void setMinimumSize(void* window, int32_t width, int32_t height) {
  SDL_SetWindowMinimumSize(static_cast<SDL_Window*>(window), width, height);
}

void keepSizeFromTheFirstFrame(void* window) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
  if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.xdg_toplevel)
    return;
  auto* toplevel = reinterpret_cast<wl_proxy*>(info.info.wl.xdg_toplevel);
  if (std::string_view(wl_proxy_get_class(toplevel)) != "xdg_toplevel") return;
  int width = 0, height = 0;
  SDL_GetWindowSize(sdlWindow, &width, &height);
  // The stable xdg_toplevel's requests set_max_size and set_min_size, by their numbers: SDL's
  // proxy carries the protocol's signatures, and they wait for the surface's next commit.
  constexpr uint32_t kSetMaxSize = 7, kSetMinSize = 8;
  const uint32_t version = wl_proxy_get_version(toplevel);
  wl_proxy_marshal_flags(toplevel, kSetMaxSize, nullptr, version, 0, width, height);
  wl_proxy_marshal_flags(toplevel, kSetMinSize, nullptr, version, 0, width, height);
#else
  (void)window;
#endif
}

namespace {
#if defined(SDL_VIDEO_DRIVER_X11)
std::vector<KeySym> keySymsOf(int32_t keyCode) {
  switch (keyCode) {
  case input::KeyCodes::ENTER: return {XK_Return, XK_KP_Enter};
  case input::KeyCodes::SPACE: return {XK_space};
  case input::KeyCodes::ESCAPE: return {XK_Escape};
  default: return {};
  }
}
#endif
} // namespace

bool dialogKeyHeld(void* window, int32_t keyCode) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  for (const KeySym sym : keySymsOf(keyCode)) {
    const unsigned code = XKeysymToKeycode(display, sym);
    if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) return true;
  }
#endif
  return false;
}

namespace {
SDL_HitTestResult hitTest(SDL_Window*, const SDL_Point* point, void* data) {
  const auto& draggable = *static_cast<const std::function<bool(int32_t, int32_t)>*>(data);
  return draggable(point->x, point->y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}
} // namespace

DragArea::DragArea(void* window, std::function<bool(int32_t x, int32_t y)> draggable)
    : window_(window), draggable_(std::move(draggable)) {
  taken_ = SDL_SetWindowHitTest(static_cast<SDL_Window*>(window_), hitTest, &draggable_) == 0;
}

DragArea::~DragArea() {
  if (taken_) SDL_SetWindowHitTest(static_cast<SDL_Window*>(window_), nullptr, nullptr);
}

} // namespace backend::sdl
