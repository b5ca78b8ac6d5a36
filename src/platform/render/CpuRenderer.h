#pragma once
// A renderer that draws on the CPU into a Surface. Code that composites bitmaps (BitmapData.draw)
// gets one here without knowing which back end provides it; the software back end does.
#include <memory>

#include "render/Renderer.h"
#include "render/Surface.h"

namespace render {

class CpuRenderer : public Renderer {
public:
  // The pixels drawn since the last resetTouched(), as one rectangle.
  virtual const PixelClip& touched() const = 0;
  virtual void resetTouched() = 0;
};

// Draws into surface, which must outlive the renderer.
std::unique_ptr<CpuRenderer> makeCpuRenderer(Surface& surface);

} // namespace render
