#pragma once
// Frames drawn on the CPU shown on a window's surface by the window system's own means, not the
// window library's: the window's back end hands over the window system's handles and keeps
// answering for the window (its size, whether it shows); a back end of the window system presents.
// Kiln joins the two, since no back end includes another.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/FrameRows.h"
#include "render/RenderTypes.h"

struct wl_display;
struct wl_surface;

namespace render {

// A Wayland window's connection and surface, owned by the window.
struct WaylandSurface {
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
};

class SurfacePresenter {
public:
  virtual ~SurfacePresenter() = default;
  // Shows the frame at the surface's top left, the surface being width x height and `shown` or
  // hidden; `changed`: the areas that differ from the frame given before (nullptr: all of it).
  // False and why when the frame cannot be shown.
  virtual bool present(const FrameRows& frame, const std::vector<PixelClip>* changed, int32_t width, int32_t height,
                       bool shown, std::string* reason) = 0;
  virtual bool connected() const = 0;  // false once the window system's connection is lost, for good
};

// A presenter for the surface; null and why when there can be none.
using WaylandPresenterMaker = std::unique_ptr<SurfacePresenter> (*)(const WaylandSurface& surface, std::string* reason);

} // namespace render
