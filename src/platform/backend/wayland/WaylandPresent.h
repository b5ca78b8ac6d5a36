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
#include "render/SurfacePresenter.h"

namespace backend::wayland {

class WaylandPresent : public render::SurfacePresenter {
public:
  // Null and why where the compositor shares no memory (a render::WaylandPresenterMaker). The
  // window must never have been given its library's own window surface.
  static std::unique_ptr<render::SurfacePresenter> forSurface(const render::WaylandSurface& surface, std::string* reason);

  // Shows the frame at the surface's top left, the buffers at the window's size in its library's
  // pixels (buffer scale 1: the compositor scales it on a scaled output). Never waits for the
  // compositor: while it holds every buffer the frame's changes wait for the next one.
  bool present(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed, int32_t width,
               int32_t height, bool shown, std::string* reason) override;
  bool connected() const override;

private:
  WaylandPresent() = default;
  bool presentOnce(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed, int32_t width,
                   int32_t height, bool shown, std::string* reason);
  bool show(const BufferRing::Step& step, const render::FrameRows& frame, int32_t width, int32_t height,
            std::string* reason);

  wl_surface* surface_ = nullptr;
  std::unique_ptr<WaylandBuffers> buffers_;
  BufferRing ring_;
  std::vector<int> released_;
};

} // namespace backend::wayland
