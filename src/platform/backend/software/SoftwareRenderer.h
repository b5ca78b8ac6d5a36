#pragma once
// The whole drawing model on the CPU, into a SoftwareSurface. It is the reference the GL back
// end is compared with: coverage at pixel centres (top-left rule), colour maths in 32-bit floats
// in the quad shader's order, results rounded half up to 8 bits.
#include <cstdint>
#include <vector>

#include "backend/software/PixelMath.h"
#include "backend/software/PolygonRasterizer.h"
#include "backend/software/Sampler.h"
#include "backend/software/SoftwareSurface.h"
#include "lumo/display/Renderer.h"

namespace backend::software {

class SoftwareRenderer : public lumo::display::Renderer {
public:
  explicit SoftwareRenderer(SoftwareSurface& surface) : surface_(surface) {}

  lumo::display::PixelClip bounds() const override;
  void beginFrame(int32_t width, int32_t height, uint32_t backgroundRgb) override;
  void drawBitmap(const lumo::display::RenderState& state, const lumo::display::BitmapData& bitmap,
                  bool smoothing) override;
  void fillPath(const lumo::display::RenderState& state, const lumo::display::PathFill& path) override;
  void drawQuads(const lumo::display::RenderState& state, const lumo::display::QuadBatch& batch) override;
  void drawTriangles(const lumo::display::RenderState& state, const lumo::display::TriangleBatch& batch) override;
  void endFrame() override {}

  // The pixels drawn since the last resetTouched(), as one rectangle.
  const lumo::display::PixelClip& touched() const { return touched_; }
  void resetTouched() { touched_ = {0, 0, 0, 0}; }

  // A textured area: window pixel centre p maps to texel point origin + windowToLocal(p).
  struct TexturedDraw {
    TextureView texture;
    bool smooth = false;
    bool repeat = false;
    lumo::display::Affine windowToLocal;
    double originX = 0, originY = 0;
    Shading shading;
    lumo::display::BlendMode blend = lumo::display::BlendMode::NORMAL;
  };

private:
  // window = local through `toWindow`; corners (0, 0)…(width, height) of the local rectangle.
  void drawTexturedRectangle(const lumo::display::Affine& toWindow, double width, double height,
                             const TexturedDraw& draw, const lumo::display::PixelClip& clip);
  void drawTexturedSpans(lumo::display::FillRule rule, const TexturedDraw& draw,
                         const lumo::display::PixelClip& clip);
  void fillSolidSpans(lumo::display::FillRule rule, const Colour& source, lumo::display::BlendMode blend,
                      const lumo::display::PixelClip& clip);
  void fillWithPaint(lumo::display::FillRule rule, const lumo::display::RenderState& state,
                     const lumo::display::Paint& paint);
  void addWindowContour(const lumo::display::Affine& world, const double* xy, size_t count);

  void touch(int32_t y, int32_t x0, int32_t x1) {
    if (touched_.isEmpty()) {
      touched_ = {x0, y, x1, y + 1};
      return;
    }
    touched_.left = x0 < touched_.left ? x0 : touched_.left;
    touched_.right = x1 > touched_.right ? x1 : touched_.right;
    touched_.top = y < touched_.top ? y : touched_.top;
    touched_.bottom = y + 1 > touched_.bottom ? y + 1 : touched_.bottom;
  }

  SoftwareSurface& surface_;
  lumo::display::PixelClip touched_;
  PolygonRasterizer rasterizer_;
  std::vector<double> windowPoints_;
  std::vector<int32_t> columnTexels_;
};

// The shading of a bitmap drawn with an object's colour transform and alpha.
Shading bitmapShading(const lumo::display::RenderState& state);
// A solid colour 0xRRGGBB with alpha under an object's colour transform and alpha, premultiplied.
Colour solidColour(uint32_t rgb, double alpha, const lumo::display::RenderState& state);
// The affine map from window points to texel points that takes a triangle's three window corners
// (x, y pairs) to its three texel points; false for a degenerate triangle.
bool triangleWindowToTexels(const double window[6], const double texels[6], lumo::display::Affine& out);
// The premultiplied copy of a bitmap as a texture; empty for a null, disposed or 0 × 0 bitmap.
TextureView textureOf(const lumo::display::BitmapData* bitmap);

} // namespace backend::software
