/*
 * Asks SDL, and on Wayland the library beneath it, for what a dialog's window needs. DialogInput
 * replaces SDL's one event filter, a hint and an event state as it is made and puts them back as
 * it ends, so instances that overlap must end in the reverse order of their making. Between the
 * two, its filter learns from X events which answer keys are held and drops their presses.
 * DragArea lends SDL a pointer to its own callable, so the window must outlive it.
 */
#include "backend/sdl/DialogWindow.h"

// Before Xlib's headers, whose macros (None) would rename what it declares.
#include "backend/sdl/SdlEvents.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/keysym.h>
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <wayland-client.h>
#endif

#include <algorithm>
#include <string_view>
#include <vector>

namespace backend::sdl {

render::PixelClip usableScreenArea() {
  SDL_Rect area{};
  // SDL gives a corner and a size, the clip holds edges: 1920 by 1050 at (0, 30) becomes 0, 30,
  // 1920, 1080.
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return {};
  return {area.x, area.y, area.x + area.w, area.y + area.h};
}

void setMinimumSize(void* window, int32_t width, int32_t height) {
  SDL_SetWindowMinimumSize(static_cast<SDL_Window*>(window), width, height);
}

void keepSizeFromTheFirstFrame(void* window) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, and the query fails where it is not set.
  SDL_VERSION(&info.version);
  SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
  if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.xdg_toplevel)
    return;
  auto* toplevel = reinterpret_cast<wl_proxy*>(info.info.wl.xdg_toplevel);
  // The request numbers below hold for this interface alone; on a proxy of another class they
  // would mean other requests.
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
// The X keys of the ones that answer a dialog.
KeySym answerKeySym(SDL_Scancode key) {
  switch (key) {
  case SDL_SCANCODE_RETURN: return XK_Return;
  case SDL_SCANCODE_KP_ENTER: return XK_KP_Enter;
  case SDL_SCANCODE_SPACE: return XK_space;
  case SDL_SCANCODE_ESCAPE: return XK_Escape;
  default: return NoSymbol;
  }
}

std::vector<uint32_t> answerKeysDown(const XKeymapEvent& keymap) {
  std::vector<uint32_t> down;
  for (const SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE}) {
    // The keymap has one bit per key code: code 36 is bit 4 of byte 4. Code 0 means the keyboard
    // has no such key.
    const unsigned code = XKeysymToKeycode(keymap.display, answerKeySym(key));
    if (code != 0 && (keymap.key_vector[code / 8] & (1 << (code % 8))) != 0) down.push_back(code);
  }
  return down;
}
#endif
} // namespace

DialogInput::DialogInput() {
  // SDL drops a click within 10 ms of its reading the focus coming: on a busy machine that is a
  // click given as the dialog maps, which it reads with the focus.
  if (const char* before = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH)) clickThroughBefore_ = before;
  // The value before is copied first, since setting the hint may free SDL's string.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_GetEventFilter(&filterBefore_, &filterDataBefore_);
  SDL_SetEventFilter(&DialogInput::filter, this);
  windowSystemEvents_ = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // Last, so that what was queued before the filter was in goes too.
  dropQueuedEvents();
}

DialogInput::~DialogInput() {
  SDL_EventState(SDL_SYSWMEVENT, windowSystemEvents_);
  SDL_SetEventFilter(filterBefore_, filterDataBefore_);
  if (clickThroughBefore_) SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, clickThroughBefore_->c_str());
  else SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
}

// Answering 0 drops the event, 1 queues it.
int DialogInput::filter(void* self, SDL_Event* event) {
  auto& input = *static_cast<DialogInput*>(self);
#if defined(SDL_VIDEO_DRIVER_X11)
  const SDL_SysWMmsg* message = event->type == SDL_SYSWMEVENT ? event->syswm.msg : nullptr;
  if (message && message->subsystem == SDL_SYSWM_X11) {
    const XEvent& raw = message->msg.x11.event;
    if (raw.type == KeymapNotify) {
      // Each report replaces the whole list, so a key let go while the focus was elsewhere does
      // not stay blocked.
      input.held_ = answerKeysDown(raw.xkeymap);
      input.display_ = raw.xkeymap.display;
    }
    if (raw.type == KeyRelease) std::erase(input.held_, raw.xkey.keycode);
  }
  if (event->type == SDL_KEYDOWN && input.display_ && !input.held_.empty()) {
    const KeySym sym = answerKeySym(event->key.keysym.scancode);
    // Takes the same way from key to code as answerKeysDown, so the two codes compare equal.
    const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(static_cast<Display*>(input.display_), sym);
    if (code != 0 && std::ranges::count(input.held_, code)) return 0;
  }
#endif
  // These events were switched on for this filter; they go no further unless they were wanted
  // before.
  if (event->type == SDL_SYSWMEVENT && input.windowSystemEvents_ != SDL_ENABLE) return 0;
  return input.filterBefore_ ? input.filterBefore_(input.filterDataBefore_, event) : 1;
}

namespace {
SDL_HitTestResult hitTest(SDL_Window*, const SDL_Point* point, void* data) {
  const auto& draggable = *static_cast<const std::function<bool(int32_t, int32_t)>*>(data);
  return draggable(point->x, point->y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}
} // namespace

DragArea::DragArea(void* window, std::function<bool(int32_t x, int32_t y)> draggable)
    : window_(window), draggable_(std::move(draggable)) {
  // SDL keeps the address of draggable_, not a copy.
  taken_ = SDL_SetWindowHitTest(static_cast<SDL_Window*>(window_), hitTest, &draggable_) == 0;
}

DragArea::~DragArea() {
  if (taken_) SDL_SetWindowHitTest(static_cast<SDL_Window*>(window_), nullptr, nullptr);
}

} // namespace backend::sdl
