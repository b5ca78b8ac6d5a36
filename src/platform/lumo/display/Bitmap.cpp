/*
 * Puts a shared BitmapData on the display list; bounds and drawing both look at it afresh on each
 * call, so a bitmap that is replaced, or disposed after it was set, needs no notice to this
 * object.
 */
#include "lumo/display/Bitmap.h"

#include "render/Renderer.h"

namespace lumo::display {

void Bitmap::init(const std::shared_ptr<BitmapData>& bitmapData, PixelSnapping pixelSnapping, bool smoothing) {
  DisplayObject::init();
  bitmapData_ = bitmapData;
  pixelSnapping_ = pixelSnapping;
  smoothing_ = smoothing;
}

geom::Rectangle Bitmap::_contentBounds() const {
  if (!bitmapData_ || bitmapData_->_isDisposed()) return geom::Rectangle();
  return geom::Rectangle(0, 0, bitmapData_->get_width(), bitmapData_->get_height());
}

void Bitmap::_renderContent(render::Renderer& renderer, const render::RenderState& state) {
  if (!bitmapData_ || bitmapData_->_isDisposed()) return;
  renderer.drawBitmap(state, *bitmapData_, smoothing_);
}

} // namespace lumo::display
