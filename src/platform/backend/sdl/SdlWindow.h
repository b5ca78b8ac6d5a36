#pragma once
// One SDL window with either an OpenGL 2.1 context or a software surface.
// Nothing here exposes an SDL type; the kiln window decides the policy.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/FrameRows.h"
#include "render/RenderTypes.h"
#include "render/SurfacePresenter.h"
#include "render/WindowDefaults.h"

struct SDL_Window;
struct SDL_Rect;
struct SDL_Surface;
union SDL_Event;

namespace backend::sdl {

struct WindowRequest {
  std::string title = render::window_defaults::title;
  std::optional<int32_t> x, y;  // nothing: centred
  int32_t width = render::window_defaults::width;
  int32_t height = render::window_defaults::height;
  bool resizable = render::window_defaults::resizable;
  bool borderless = render::window_defaults::borderless;
  bool alwaysOnTop = render::window_defaults::alwaysOnTop;
  bool hidden = render::window_defaults::hidden;
  bool minimized = render::window_defaults::minimized;  // not made so: see minimize()
  bool maximized = render::window_defaults::maximized;
  bool fullscreen = render::window_defaults::fullscreen;  // desktop full screen
  bool allowHighDPI = render::window_defaults::allowHighDPI;
  bool opengl = render::window_defaults::hardware;  // false: a surface the CPU fills
  bool stencil = render::window_defaults::stencil;
  bool depth = render::window_defaults::depth;
  int32_t colorDepth = render::window_defaults::colorDepth;
  int32_t antialiasing = render::window_defaults::antialiasing;
  bool vsync = render::window_defaults::vsync;
};

// The name the OpenGL driver gives itself (GL_RENDERER) for a context with the window's GL attributes, from a
// hidden 1 x 1 window made for the question and gone after it; nothing when no context can be made.
// Needs acquireVideo() first.
std::optional<std::string> openGlRendererName(const WindowRequest& request);

class NativeWindow {
public:
  // Needs acquireVideo() first; null and why on failure (nothing is left open).
  static std::unique_ptr<NativeWindow> create(const WindowRequest& request, std::string* reason);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  bool isOpenGL() const { return context_ != nullptr; }
  // False on Wayland, where the compositor places every window and a window's x and y do nothing.
  bool placesItself() const;
  uint32_t id() const;
  void* handle() const { return window_; }  // the SDL_Window, for the error box
  void size(int32_t& width, int32_t& height) const;          // window pixels
  void drawableSize(int32_t& width, int32_t& height) const;  // framebuffer pixels
  void setTitle(const std::string& title);
  bool setFullscreen(bool fullscreen);
  bool isFullscreen() const;
  // Asks the window manager to minimize the shown window and waits up to timeoutMs for it to;
  // false when it did not (without a window manager nothing can). SDL's flag at creation is
  // dropped on X11: the window is mapped as a normal one.
  bool minimize(uint32_t timeoutMs);

  // OpenGL windows.
  void makeCurrent();
  void clear(uint32_t rgb);  // clears the framebuffer (OpenGL) or the surface (software)
  void swapBuffers();
  // Hands the commands given so far to the driver without waiting: a software driver draws them
  // on its own threads while this one goes on.
  void flush();
  // Software windows: shows a frame drawn on the CPU at the top left, its rows written into the
  // window's surface (on Wayland, through what the video was acquired with); with
  // `changed`, only those areas of it differ from the frame shown before (all of it is written
  // when the surface is new or the window was exposed). False and why when it cannot be shown;
  // false in an OpenGL window, which the GL back end draws.
  bool presentFrame(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed = nullptr,
                    std::string* reason = nullptr);
  // False once a window that shows its frames on its own found the window system's connection
  // lost: a present then failed for that, and the program was asked to quit.
  bool connected() const;

  // State below is read by tests and friends; not part of the interface.
  // Whether a software window's frames go through a presenter of its own (on Wayland), not SDL.
  bool _presentsOnItsOwn() const { return ownPresent_ != nullptr; }

private:
  NativeWindow();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  struct Place {
    int x, y, w, h;
  };
  Place windowed_{};  // the place and size the window was made with, SDL's "centred" included
  bool fullAtStart_ = false;  // made at the display's bounds, to be given windowed_ when it leaves
  // What the window surface holds: the last frame presented into this surface, unless exposed.
  const void* shownSurface_ = nullptr;
  int32_t shownWidth_ = 0, shownHeight_ = 0;
  bool exposed_ = false;
  std::unique_ptr<render::SurfacePresenter> ownPresent_;  // a software window on Wayland: its frames' own way
  static int watchEvents(void* self, SDL_Event* event);
  bool presentOwn(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed, std::string* reason);
  bool writeRows(SDL_Surface* surface, const render::FrameRows& frame);  // changedRects_ of it; false: not converted
  std::vector<SDL_Rect> changedRects_;
  std::vector<uint32_t> convertedRow_;  // a frame row on its way to a window format of another kind
};

} // namespace backend::sdl
