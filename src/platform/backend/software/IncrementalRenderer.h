#pragma once
// A window's frame drawn on the CPU that keeps the last frame: when a frame is only bitmaps drawn
// as in the last one, it draws again only where they changed (as their textures tell), and says
// where that was, so that only those areas need to reach the window. Any other frame is drawn
// whole, as the software renderer draws it. Shown through its rows, a frame that is one bitmap
// drawn plainly over all of it (a camera's buffer) is not drawn: its rows are written from the
// bitmap into the window, in the window's format, once; only the little drawn over it (a cursor)
// is drawn, within its reach.
#include <cstdint>
#include <optional>
#include <vector>

#include "backend/software/SoftwareRenderer.h"
#include "render/FrameRows.h"
#include "render/Renderer.h"
#include "render/Surface.h"

namespace backend::software {

class IncrementalRenderer : public render::Renderer, public render::FrameRows {
public:
  // shownThroughRows: the frame reaches the window through writeRow only (else the surface is
  // read, and always holds it).
  IncrementalRenderer(render::Surface& surface, bool shownThroughRows)
      : surface_(surface), whole_(surface), throughRows_(shownThroughRows) {}

  render::PixelClip bounds() const override { return {0, 0, frame_.width, frame_.height}; }
  void beginFrame(int32_t width, int32_t height, uint32_t backgroundRgb) override;
  void drawBitmap(const render::RenderState& state, const render::Texture& bitmap, bool smoothing) override;
  void fillPath(const render::RenderState& state, const render::PathFill& path) override;
  void drawQuads(const render::RenderState& state, const render::QuadBatch& batch) override;
  void drawTriangles(const render::RenderState& state, const render::TriangleBatch& batch) override;
  void endFrame() override;

  // The frame's areas that differ from the last frame's: the whole frame after one drawn whole.
  const std::vector<render::PixelClip>& changedAreas() const { return changed_; }
  // The next frame is drawn whole (its last one is not where the frame is shown any more).
  void forgetLastFrame() { lastValid_ = false; }

  // The last frame's rows, until anything it drew changes.
  int32_t frameWidth() const override { return frame_.width; }
  int32_t frameHeight() const override { return frame_.height; }
  void writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const override;
  // For tests: the last frame's rows come from its first bitmap, only what is over it was drawn.
  bool lastFramePlain() const { return plain_.has_value(); }

private:
  struct Frame {
    int32_t width = 0, height = 0;
    uint32_t background = 0;
  };
  struct BitmapDraw {
    render::RenderState state;
    const render::Texture* texture = nullptr;  // only during its frame
    uint64_t serial = 0;
    uint32_t version = 0;
    int32_t width = 0, height = 0;
    bool smoothing = false;
  };
  // A draw that is not a bitmap's: the frame is drawn whole from here on.
  void drawWhole();
  // The whole frame begun, with the bitmap draws noted so far.
  void beginWholeWithDraws();
  void addChanges(const BitmapDraw& now, const BitmapDraw& before);
  void addArea(const BitmapDraw& draw, const render::PixelClip& texels);
  render::PixelClip reachOf(const BitmapDraw& draw, const render::PixelClip& texels) const;
  // The areas merged; whether they are few and small enough to draw one by one.
  bool fewAndSmall(std::vector<render::PixelClip>& areas) const;
  // Each area filled with the background and every draw made again clipped to it.
  void redrawAreas(const std::vector<render::PixelClip>& areas);
  // The draws after a plain frame's bitmap, drawn into the surface within their reach; false
  // when they reach too much of the frame.
  bool drawOverPlain();

  render::Surface& surface_;
  SoftwareRenderer whole_;
  Frame frame_, lastFrame_;
  bool drawingWhole_ = false;
  bool lastValid_ = false;
  const bool throughRows_;
  std::optional<SoftwareRenderer::PlainFrame> plain_;  // the frame's bitmap, when it was not drawn
  std::vector<render::PixelClip> drawnOver_;  // the surface's areas that hold the plain frame
  bool surfaceBehind_ = false;  // the surface does not hold the last frame (it was plain)
  std::vector<BitmapDraw> draws_, last_;
  std::vector<render::PixelClip> changed_, texelAreas_;
};

} // namespace backend::software
