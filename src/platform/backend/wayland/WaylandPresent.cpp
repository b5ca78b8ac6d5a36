/*
 * Shows CPU-drawn frames on a Wayland surface. Each call first takes in the buffers the compositor
 * has released, then the ring picks a buffer and the areas to write and damage, and the result is
 * committed. The ring holds the bookkeeping and the buffers object the memory, so hiding the
 * window or a failed step resets both together.
 */
#include "backend/wayland/WaylandPresent.h"

#include <wayland-client.h>

namespace backend::wayland {

std::unique_ptr<render::SurfacePresenter> WaylandPresent::forSurface(const render::WaylandSurface& surface,
                                                                     std::string* reason) {
  if (!surface.display || !surface.surface) {
    if (reason) *reason = "the window is not a Wayland surface";
    return nullptr;
  }
  std::unique_ptr<WaylandPresent> out(new WaylandPresent());
  out->surface_ = surface.surface;
  out->buffers_ = WaylandBuffers::connect(surface.display, reason);
  if (!out->buffers_) return nullptr;
  return out;
}

bool WaylandPresent::present(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed,
                             int32_t width, int32_t height, bool shown, std::string* reason) {
  if (presentOnce(frame, changed, width, height, shown, reason)) return true;
  ring_.forget();
  buffers_->dropAll();
  return false;
}

bool WaylandPresent::connected() const { return buffers_->connected(); }

bool WaylandPresent::presentOnce(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed,
                                 int32_t width, int32_t height, bool shown, std::string* reason) {
  if (!buffers_->readReleases(released_, reason)) return false;
  // Releases reach the ring before it is asked for a step, so a buffer let go since the last frame
  // can be chosen for this one.
  for (const int buffer : released_) ring_.released(buffer);
  // Hidden, the surface loses what it showed (and may take no buffer until it is shown again).
  if (!shown) {
    ring_.forget();
    buffers_->dropAll();
    return true;
  }
  if (width <= 0 || height <= 0) return true;  // nothing of it shows
  const std::optional<BufferRing::Step> step = ring_.next(width, height, frame.frameWidth(), frame.frameHeight(), changed);
  // Without a step the answer is true, since a frame put off is no failure; a step that could not
  // be carried out answers false. The ring records a step as shown only after it succeeded.
  if (!step || !show(*step, frame, width, height, reason)) return !step;
  ring_.shown(*step);
  return true;
}

bool WaylandPresent::show(const BufferRing::Step& step, const render::FrameRows& frame, int32_t width,
                          int32_t height, std::string* reason) {
  if (step.remake) buffers_->dropAll();
  if (step.make && !buffers_->make(step.buffer, width, height, reason)) return false;
  // Right and bottom are exclusive: an area from left 10 to right 14 writes 4 pixels, starting 10
  // pixels into the row.
  for (const render::PixelClip& area : step.write)
    for (int32_t y = area.top; y < area.bottom; ++y)
      frame.writeRow(area.left, y, area.right - area.left, buffers_->row(step.buffer, y) + area.left);
  // SDL sets a scale of its own on a high-DPI window's surface; these buffers are at SDL's size.
  const uint32_t version = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_));
  // A request newer than the surface's bound version is a protocol error, which ends the
  // connection, hence the version checks here and for the damage.
  if (version >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) wl_surface_set_buffer_scale(surface_, 1);
  wl_surface_attach(surface_, buffers_->buffer(step.buffer), 0, 0);
  for (const render::PixelClip& area : step.damage) {
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    if (version >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) wl_surface_damage_buffer(surface_, area.left, area.top, w, h);
    else wl_surface_damage(surface_, area.left, area.top, w, h);  // the same at scale 1
  }
  // Scale, attachment and damage stay pending until the commit applies them as one, so it comes
  // last.
  wl_surface_commit(surface_);
  return buffers_->flush(reason);
}

} // namespace backend::wayland
