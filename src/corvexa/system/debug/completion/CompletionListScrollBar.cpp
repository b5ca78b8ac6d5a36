/*
 * Draws a track and a handle that shows which share of the list is in view.
 */
#include "corvexa/system/debug/completion/CompletionListScrollBar.h"

#include <cmath>

#include "runtime/Make.h"

namespace corvexa::system::debug::completion {

using lumo::display::Bitmap;
using lumo::display::BitmapData;

void CompletionListScrollBar::init(int32_t x, int32_t y, int32_t width, int32_t height) {
  set_x(x);
  set_y(y);
  addChild(runtime::make<Bitmap>(runtime::make<BitmapData>(width, height, true, 0xFF444444)));
  // One pixel high, so the vertical scale set in updateHandle equals the handle's height in
  // pixels.
  handle = runtime::make<Bitmap>(runtime::make<BitmapData>(width, 1, true, 0xFF222222));
  addChild(handle);
}

// With a height of 200, 40 items, 10 rows and first at 20, the handle is 50 high at y 100. Five
// items would give 400, which is capped at 200.
void CompletionListScrollBar::updateHandle(int32_t first, int32_t count, int32_t rows) {
  double h = get_height() / count * rows;
  if (!std::isnan(h) && h > get_height()) h = get_height();
  handle->set_scaleY(h);
  handle->set_y(get_height() / count * first);
  if (handle->get_y() < 0) handle->set_y(0);
  if (handle->get_y() > get_height() - handle->get_height()) handle->set_y(get_height() - handle->get_height());
}

} // namespace corvexa::system::debug::completion
