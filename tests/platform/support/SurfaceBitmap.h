#pragma once
// A drawn frame as a straight-alpha bitmap, for comparing and saving.
#include <memory>

#include "lumo/display/BitmapData.h"
#include "render/PixelMath.h"
#include "render/Surface.h"
#include "runtime/Make.h"

namespace support {

inline std::shared_ptr<lumo::display::BitmapData> bitmapOf(const render::Surface& surface) {
  auto bitmap = runtime::make<lumo::display::BitmapData>(surface.width(), surface.height(), true, 0u);
  uint32_t* out = bitmap->_pixelsForWrite();
  const std::vector<uint32_t>& pixels = surface.pixels();
  for (size_t i = 0; i < pixels.size(); ++i) out[i] = render::unpremultiply(pixels[i]);
  return bitmap;
}

} // namespace support
