#pragma once
// The one seam between the display list and a back end. The tree walk calls it in drawing order;
// each call carries the object's inherited state. Back ends: software (reference) and OpenGL.
#include <cstdint>

#include "render/GraphicsData.h"
#include "render/RenderTypes.h"

namespace render {

class Renderer {
public:
  virtual ~Renderer() = default;

  // The whole target as a clip; the walk starts from it.
  virtual PixelClip bounds() const = 0;
  // A new frame of the given size, cleared to the opaque colour 0xRRGGBB.
  virtual void beginFrame(int32_t width, int32_t height, uint32_t backgroundRgb) = 0;
  // The bitmap's rectangle (0, 0)…(width, height) through state.world.
  virtual void drawBitmap(const RenderState& state, const Texture& bitmap, bool smoothing) = 0;
  virtual void fillPath(const RenderState& state, const PathFill& path) = 0;
  // Quads take only state.world, state.alpha, state.blend and state.clip from the owner.
  virtual void drawQuads(const RenderState& state, const QuadBatch& batch) = 0;
  virtual void drawTriangles(const RenderState& state, const TriangleBatch& batch) = 0;
  virtual void endFrame() = 0;
};

} // namespace render
