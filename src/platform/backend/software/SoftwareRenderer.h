#pragma once
// The whole drawing model on the CPU, into a render::Surface. It is the reference the GL back
// end is compared with: coverage at pixel centres (top-left rule), colour maths in 32-bit floats
// in the quad shader's order, results rounded half up to 8 bits.
#include <cstdint>
#include <optional>
#include <vector>

#include "render/TexelRuns.h"
#include "render/CpuRenderer.h"
#include "render/PixelMath.h"
#include "render/PolygonRasterizer.h"
#include "render/Sampler.h"
#include "render/Surface.h"

namespace backend::software {

class SoftwareRenderer : public render::CpuRenderer {
public:
  explicit SoftwareRenderer(render::Surface& surface) : surface_(surface) {}

  render::PixelClip bounds() const override;
  void beginFrame(int32_t width, int32_t height, uint32_t backgroundRgb) override;
  void drawBitmap(const render::RenderState& state, const render::Texture& bitmap,
                  bool smoothing) override;
  void fillPath(const render::RenderState& state, const render::PathFill& path) override;
  void drawQuads(const render::RenderState& state, const render::QuadBatch& batch) override;
  void drawTriangles(const render::RenderState& state, const render::TriangleBatch& batch) override;
  void endFrame() override { flushClear(); }

  const render::PixelClip& touched() const override { return touched_; }
  void resetTouched() override { touched_ = {0, 0, 0, 0}; }

  // A frame of width × height that is one bitmap drawn plainly over all of it (source-over,
  // unshaded, nearest, unscaled, moved by whole pixels) holds the bitmap's texels over the
  // background: writePlainRow gives its pixels as 0xAARRGGBB, as a window takes them, without
  // the frame being drawn. Its texels are read as drawBitmap reads them.
  struct PlainFrame {
    const uint32_t* texels = nullptr;  // the first texel shown, at pixel (0, 0)
    size_t stride = 0;
    bool straight = false;  // straight 0xAARRGGBB texels, else premultiplied RGBA8
    uint32_t clear = 0;     // the background, premultiplied RGBA8
  };
  static std::optional<PlainFrame> plainFrame(const render::RenderState& state, const render::Texture& bitmap,
                                              bool smoothing, int32_t width, int32_t height, uint32_t backgroundRgb);
  static void writePlainRow(const PlainFrame& frame, int32_t x, int32_t y, int32_t count, uint32_t* out);

  // A textured area: window pixel centre p maps to texel point origin + windowToLocal(p).
  struct TexturedDraw {
    render::TextureView texture;
    bool smooth = false;
    bool repeat = false;
    render::Affine windowToLocal;
    double originX = 0, originY = 0;
    render::Shading shading;
    render::BlendMode blend = render::BlendMode::NORMAL;
    const render::TexelRuns* runs = nullptr;  // the texture's rows as runs, when known
    // Straight 0xAARRGGBB texels read in place of texture.texels (null then): only for plain
    // NORMAL, nearest and axis-aligned draws, whose texels are premultiplied one by one.
    const uint32_t* straight = nullptr;
  };

private:
  // window = local through `toWindow`; corners (0, 0)…(width, height) of the local rectangle.
  void drawTexturedRectangle(const render::Affine& toWindow, double width, double height,
                             const TexturedDraw& draw, const render::PixelClip& clip);
  // The frame pixels an axis-aligned rectangle covers within area (touched), or false for none.
  bool alignedPixels(const render::Affine& toWindow, double width, double height, const render::PixelClip& area,
                     render::PixelClip& pixels);
  // A smoothed draw of an axis-aligned rectangle whose window-to-texel map is axis-aligned too.
  void drawSmoothAligned(const render::PixelClip& pixels, const TexturedDraw& draw);
  // A nearest draw of an axis-aligned rectangle: the texel column of each pixel column found once.
  void drawNearestAligned(const render::PixelClip& pixels, const TexturedDraw& draw);
  // The rows of a nearest, axis-aligned draw whose texel columns are in columnTexels_.
  struct NearestRows {
    int32_t x0, x1, y0, y1;
    int32_t step;  // between the texel columns of neighbouring pixels, when strided
    bool strided;  // every column that step from the one before
    bool clearRows;  // the waiting clear is written with each row
  };
  void drawNearestRows(const TexturedDraw& draw, const NearestRows& pixels, const render::AxisTexels& rows);
  void drawTexturedSpans(render::FillRule rule, const TexturedDraw& draw,
                         const render::PixelClip& clip);
  void fillSolidSpans(render::FillRule rule, const render::Colour& source, render::BlendMode blend,
                      const render::PixelClip& clip);
  void fillWithPaint(render::FillRule rule, const render::RenderState& state,
                     const render::Paint& paint);
  void addWindowContour(const render::Affine& world, const double* xy, size_t count);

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

  // The frame's clear waits for the first draw: an opaque fill of the whole frame (a camera's
  // background) only changes its colour, and a draw over the whole frame clears each row just
  // before it draws it, so that the row is written to memory once.
  void flushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    surface_.clear(clearColour_);
  }

  render::Surface& surface_;
  bool clearPending_ = false;
  uint32_t clearColour_ = 0;
  render::PixelClip touched_;
  render::PolygonRasterizer rasterizer_;
  std::vector<double> windowPoints_;
  std::vector<int32_t> columnTexels_;
  std::vector<uint32_t> gatheredTexels_;
  struct SmoothColumn {
    int32_t first, second;  // the texel columns either side
    float fraction;         // of the way from the first to the second
  };
  std::vector<SmoothColumn> smoothColumns_;
  std::vector<render::Vec4> aboveRow_, belowRow_;  // blended across, for the current texel rows
};


} // namespace backend::software
