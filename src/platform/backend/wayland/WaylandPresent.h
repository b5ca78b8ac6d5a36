#pragma once
// A window drawn on the CPU shown on Wayland without SDL's renderer: its frames go into
// shared-memory buffers attached to the window's own surface, only the changed areas written and
// damaged. SDL's Wayland driver has no framebuffer of its own and would route the frame through
// an OpenGL texture instead, an upload and a whole-window draw a frame on a software rasterizer.
#include <memory>
#include <string>
#include <vector>

#include "backend/wayland/BufferRing.h"
#include "backend/wayland/WaylandBuffers.h"
#include "render/FrameRows.h"
#include "render/RenderTypes.h"

struct SDL_Window;
struct wl_surface;

namespace backend::sdl {

class WaylandPresent {
public:
  // Null and why where the window is not a Wayland one or its compositor shares no memory.
  // The window must never have been given SDL's window surface.
  static std::unique_ptr<WaylandPresent> forWindow(SDL_Window* window, std::string* reason);

  // Shows the frame at the window's top left, at the window's size in SDL's pixels (buffer scale
  // 1: the compositor scales it on a scaled output); `changed` as NativeWindow::presentFrame takes
  // it. Never waits for the compositor: while it holds every buffer the frame's changes wait for
  // the next one. False and why when the frame cannot be shown; when the connection is lost, the
  // program is asked to quit (SDL_QUIT) as well.
  bool present(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed, std::string* reason);

private:
  WaylandPresent() = default;
  bool presentOnce(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed, std::string* reason);
  bool show(const BufferRing::Step& step, const render::FrameRows& frame, int32_t width, int32_t height,
            std::string* reason);

  SDL_Window* window_ = nullptr;
  wl_surface* surface_ = nullptr;
  std::unique_ptr<WaylandBuffers> buffers_;
  BufferRing ring_;
  std::vector<int> released_;
};

} // namespace backend::sdl
