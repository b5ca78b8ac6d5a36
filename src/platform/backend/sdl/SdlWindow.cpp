#include "backend/sdl/SdlWindow.h"
// Before SDL_syswm.h, whose Xlib macros (KeyPress, ...) would rename the event kinds.
#include "backend/sdl/SdlEvents.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <wayland-client.h>
#endif

#include <algorithm>
#include <string>

#include "backend/sdl/DisplayConnection.h"
#include "backend/sdl/SdlSystem.h"
#include "backend/sdl/VideoStart.h"
#include "runtime/Utf16.h"

namespace backend::sdl {

namespace {
void setGlAttributes(const WindowRequest& request) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencil ? 8 : 0);
  const bool deep = request.colorDepth != 16;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.colorDepth == 32 ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.antialiasing > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.antialiasing);
}

// The bounds of the display a window placed at `place` opens on.
bool displayBounds(const SDL_Rect& place, SDL_Rect& bounds) {
  int display = 0;
  if (!SDL_WINDOWPOS_ISCENTERED(place.x) && !SDL_WINDOWPOS_ISCENTERED(place.y)) {
    const SDL_Point corner{place.x, place.y};
    display = std::max(0, SDL_GetPointDisplayIndex(&corner));
  }
  return SDL_GetDisplayBounds(display, &bounds) == 0;
}

// Drivers that hand a window surface to the window system themselves. Elsewhere (Wayland, KMSDRM)
// SDL shows a surface only through a renderer of its own, which costs a copy and a draw a frame.
bool hasOwnFramebuffer(const char* driver) {
  return driver && isDriverAmong(driver, {"x11", "windows", "offscreen", "dummy"});
}

// Where the driver has its own, a software window's surface goes straight to the window system;
// SDL would otherwise route it through an OpenGL texture, which costs a software GPU dearly. A
// player's SDL_FRAMEBUFFER_ACCELERATION wins over either.
void chooseSurfacePath() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, hasOwnFramebuffer(SDL_GetCurrentVideoDriver()) ? "0" : "1");
}

bool onWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && isDriverAmong(driver, {"wayland"});
}

// On Wayland a software window's frames go into buffers of our own on the window's surface,
// unless the player chose SDL's way with SDL_FRAMEBUFFER_ACCELERATION: then SDL's renderer shows
// them (or, at "0", nothing can).
bool presentsOnItsOwn() { return onWayland() && !SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION"); }

// The window's frames through a presenter of the Wayland surface SDL made for it; nothing where
// the window is not a Wayland one or the presenter cannot be had.
std::unique_ptr<render::SurfacePresenter> waylandPresenter(SDL_Window* window, render::WaylandPresenterMaker make) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  return make({info.info.wl.display, info.info.wl.surface}, nullptr);
}

// A frame of one colour, for clearing a window that shows frames on its own.
class SolidFrame : public render::FrameRows {
public:
  SolidFrame(int32_t width, int32_t height, uint32_t rgb) : width_(width), height_(height), pixel_(0xFF000000u | rgb) {}
  int32_t frameWidth() const override { return width_; }
  int32_t frameHeight() const override { return height_; }
  void writeRow(int32_t, int32_t, int32_t count, uint32_t* out) const override { std::fill_n(out, count, pixel_); }

private:
  int32_t width_, height_;
  uint32_t pixel_;
};

// SDL fails without a word where the driver has no framebuffer and may not use a renderer.
bool hasSurface(SDL_Window* window, std::string* reason) {
  SDL_ClearError();
  if (SDL_GetWindowSurface(window)) return true;
  if (reason) {
    const std::string error = SDL_GetError();
    *reason = std::string("the ") + SDL_GetCurrentVideoDriver() + " video driver gives it no surface to draw into" +
              (error.empty() ? "" : " (" + error + ")");
  }
  return false;
}

// SDL's Wayland driver answers the first configure of a window made maximized with the size it was
// made at, which the compositor takes for a protocol error; maximized once shown, the window takes
// the configured size.
bool maximizesOnceShown(const WindowRequest& request) { return request.maximized && onWayland(); }

// Pumps SDL's events until `done` holds or timeoutMs have passed; the events stay queued for the
// loop.
template <typename Done> bool waitUntil(Done done, Uint64 timeoutMs) {
  const Uint64 end = SDL_GetTicks64() + timeoutMs;
  while (!done()) {
    if (SDL_GetTicks64() >= end) return false;
    SDL_Delay(2);
    SDL_PumpEvents();
  }
  return true;
}

// Waits until the compositor has answered every request sent so far, through a sync on a queue
// of its own, and lets SDL dispatch what came for its objects. weston, mutter and wlroots send a
// configure a request asks for when idle, after the sync's answer but in the same write: SDL's
// pump reads it with the answer.
void waitForTheCompositor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
  wl_event_queue* queue = wl_display_create_queue(info.info.wl.display);
  if (!queue) return;
  wl_display_roundtrip_queue(info.info.wl.display, queue);  // a lost connection: SDL's pump ends the program
  wl_event_queue_destroy(queue);
  SDL_PumpEvents();
#else
  (void)window;
#endif
}

// Asks for the maximized state and waits for the compositor's answer, the configure for it:
// Mesa's software EGL keeps the buffer size an OpenGL context is first made current at until a
// frame is swapped, so a context made before that answer shows its first frame at the asked
// size, which mutter and kwin take for the window's own choice and keep; a CPU-drawn window's
// first buffer has the answered size too. A compositor that leaves the window its size (a
// kiosk's, a tiling one's) answers as soon.
void maximizeOnceShown(SDL_Window* window) {
  SDL_MaximizeWindow(window);
  waitForTheCompositor(window);
}

Uint32 flagsFor(const WindowRequest& request) {
  Uint32 flags = 0;
  if (request.opengl) flags |= SDL_WINDOW_OPENGL;
  if (request.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (request.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (request.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (request.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (request.maximized && !maximizesOnceShown(request)) flags |= SDL_WINDOW_MAXIMIZED;
  if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (request.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  return flags;
}
} // namespace

std::optional<std::string> openGlRendererName(const WindowRequest& request) {
  const MakingAWindow making;  // never noted: for the whole of its short life
  setGlAttributes(request);
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return std::nullopt;
  std::optional<std::string> name;
  if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
    if (const GLubyte* renderer = glGetString(GL_RENDERER)) name = reinterpret_cast<const char*>(renderer);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(window);
  return name;
}

std::unique_ptr<NativeWindow> NativeWindow::create(const WindowRequest& request, std::string* reason) {
  if (request.opengl) setGlAttributes(request);
  else chooseSurfacePath();
  std::unique_ptr<NativeWindow> out(new NativeWindow());
  out->windowed_ = {request.x ? *request.x : int(SDL_WINDOWPOS_CENTERED), request.y ? *request.y : int(SDL_WINDOWPOS_CENTERED),
                    request.width, request.height};
  SDL_Rect place{out->windowed_.x, out->windowed_.y, out->windowed_.w, out->windowed_.h};
  // SDL asks the window manager for desktop full screen and makes the X window at the windowed
  // size; with no window manager nothing answers. Made at the display's bounds it covers the
  // display either way.
  if (request.fullscreen) out->fullAtStart_ = displayBounds(place, place);
  {
    // Made hidden and shown once noted: SDL then waits for the window's map, which never comes
    // where another program destroys the window first, unless the window is known by then.
    const MakingAWindow making;
    out->window_ = SDL_CreateWindow(runtime::utf16::toWellFormedUtf8(request.title).c_str(), place.x, place.y,
                                    place.w, place.h, flagsFor(request) | SDL_WINDOW_HIDDEN);
    if (!out->window_) {
      if (reason) *reason = SDL_GetError();
      return nullptr;
    }
    noteDisplayOf(out->window_);
  }
  if (!request.hidden) SDL_ShowWindow(out->window_);
  if (maximizesOnceShown(request) && !request.hidden) maximizeOnceShown(out->window_);  // before the context
  if (request.opengl) {
    out->context_ = SDL_GL_CreateContext(out->window_);
    if (!out->context_) {
      if (reason) *reason = SDL_GetError();
      return nullptr;  // the destructor closes the window
    }
    // The frame limiter paces frames; with vsync the swap waits as well.
    SDL_GL_SetSwapInterval(request.vsync ? 1 : 0);
  } else {
    SDL_AddEventWatch(&NativeWindow::watchEvents, out.get());
    // Where its own buffers cannot be had (no shared memory), SDL's way is tried.
    if (presentsOnItsOwn() && waylandPresenterMaker())
      out->ownPresent_ = waylandPresenter(out->window_, waylandPresenterMaker());
    // A window nothing drawn can reach ends the start rather than running unseen.
    if (!out->ownPresent_ && !hasSurface(out->window_, reason)) return nullptr;
  }
  return out;
}

NativeWindow::NativeWindow() = default;

NativeWindow::~NativeWindow() {
  if (!context_ && window_) SDL_DelEventWatch(&NativeWindow::watchEvents, this);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    windowGoes(window_);
    SDL_DestroyWindow(window_);
  }
  // Its buffers go after the surface: SDL leaves full screen and commits the surface as it
  // destroys the window, and a commit that damages a destroyed buffer still attached makes
  // mutter log a CRITICAL.
  ownPresent_.reset();
}

uint32_t NativeWindow::id() const { return SDL_GetWindowID(window_); }

bool NativeWindow::placesItself() const { return !onWayland(); }

void NativeWindow::size(int32_t& width, int32_t& height) const { SDL_GetWindowSize(window_, &width, &height); }

void NativeWindow::drawableSize(int32_t& width, int32_t& height) const {
  if (context_) SDL_GL_GetDrawableSize(window_, &width, &height);
  else SDL_GetWindowSize(window_, &width, &height);
}

// The window system takes UTF-8 only: half a pair in the engine's title shows as U+FFFD.
void NativeWindow::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, runtime::utf16::toWellFormedUtf8(title).c_str());
}

bool NativeWindow::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  if (!fullscreen && fullAtStart_) {  // the size and place asked for, not the display's
    fullAtStart_ = false;
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  return true;
}

bool NativeWindow::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

bool NativeWindow::minimize(uint32_t timeoutMs) {
  SDL_MinimizeWindow(window_);
  // The window manager answers with a state change, which SDL reads from the event stream.
  return waitUntil([this] { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }, timeoutMs);
}

void NativeWindow::makeCurrent() {
  if (context_) SDL_GL_MakeCurrent(window_, context_);
}

void NativeWindow::clear(uint32_t rgb) {
  if (context_) {
    makeCurrent();
    glClearColor(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  if (ownPresent_) {
    int32_t width = 0, height = 0;
    size(width, height);
    presentOwn(SolidFrame(width, height, rgb), nullptr, nullptr);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb)));
  SDL_UpdateWindowSurface(window_);
}

void NativeWindow::swapBuffers() {
  if (context_) SDL_GL_SwapWindow(window_);
}

void NativeWindow::flush() {
  if (context_) glFlush();
}

int NativeWindow::watchEvents(void* self, SDL_Event* event) {
  auto* window = static_cast<NativeWindow*>(self);
  // What the window showed of an exposed part is gone: the next present gives all of it.
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED &&
      event->window.windowID == window->id())
    window->exposed_ = true;
  return 0;
}

namespace {
bool failed(std::string* reason) {
  if (reason) *reason = SDL_GetError();
  return false;
}
} // namespace

bool NativeWindow::presentFrame(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed,
                                std::string* reason) {
  if (context_) return false;
  const int32_t width = frame.frameWidth(), height = frame.frameHeight();
  if (width <= 0 || height <= 0) return true;  // nothing to show
  // The compositor keeps what its surface was given: an exposed part needs nothing again.
  if (ownPresent_) return presentOwn(frame, changed, reason);
  // Fetched every frame: SDL makes a new surface after a resize.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return failed(reason);
  const int32_t columns = std::min(width, surface->w);
  const int32_t rows = std::min(height, surface->h);
  if (columns <= 0 || rows <= 0) return SDL_UpdateWindowSurface(window_) == 0 || failed(reason);
  const bool partly = changed && !exposed_ && surface == shownSurface_ && surface->w == shownWidth_ &&
                      surface->h == shownHeight_;
  changedRects_.clear();
  if (partly) {
    for (const render::PixelClip& area : *changed) {
      const render::PixelClip shown = area.intersect({0, 0, columns, rows});
      if (!shown.isEmpty())
        changedRects_.push_back({shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top});
    }
  } else {
    changedRects_.push_back({0, 0, columns, rows});
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return failed(reason);
  const bool written = writeRows(surface, frame);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  shownSurface_ = surface;
  shownWidth_ = surface->w;
  shownHeight_ = surface->h;
  if (!written) return failed(reason);
  if (!partly) exposed_ = false;
  const int updated = partly ? SDL_UpdateWindowSurfaceRects(window_, changedRects_.data(), int(changedRects_.size()))
                             : SDL_UpdateWindowSurface(window_);
  return updated == 0 || failed(reason);
}

bool NativeWindow::presentOwn(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed,
                              std::string* reason) {
  int32_t width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const bool shown = (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) == 0;
  if (ownPresent_->present(frame, changed, width, height, shown, reason)) return true;
  // Nothing shows again on a connection that is gone: the program ends as SDL ends it when its
  // own dispatching finds the connection lost.
  if (!ownPresent_->connected()) askToQuit();
  return false;
}

bool NativeWindow::connected() const { return !ownPresent_ || ownPresent_->connected(); }

bool NativeWindow::writeRows(SDL_Surface* surface, const render::FrameRows& frame) {
  int converted = 0;
  const Uint32 format = surface->format->format;
  // The usual window format is the frame's own: its rows are written in place. Any other goes
  // through one row of the frame's format and SDL's converter.
  const bool inPlace = format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
  for (const SDL_Rect& rect : changedRects_) {
    uint8_t* to = static_cast<uint8_t*>(surface->pixels) + size_t(rect.y) * size_t(surface->pitch) +
                  size_t(rect.x) * size_t(surface->format->BytesPerPixel);
    if (!inPlace) convertedRow_.resize(size_t(rect.w));
    for (int32_t y = 0; y < rect.h; ++y, to += surface->pitch) {
      if (inPlace) {
        frame.writeRow(rect.x, rect.y + y, rect.w, reinterpret_cast<uint32_t*>(to));
        continue;
      }
      frame.writeRow(rect.x, rect.y + y, rect.w, convertedRow_.data());
      converted |= SDL_ConvertPixels(rect.w, 1, SDL_PIXELFORMAT_ARGB8888, convertedRow_.data(), rect.w * 4, format, to,
                                     surface->pitch);
    }
  }
  return converted == 0;
}

} // namespace backend::sdl
