#pragma once
// A window's frame drawn on the CPU that keeps the last frame: when a frame is only bitmaps drawn
// as in the last one, it draws again only where they changed (as their textures tell), and says
// where that was, so that only those areas need to reach the window. Any other frame is drawn
// whole, as the software renderer draws it.
#include <cstdint>
#include <vector>

#include "backend/software/SoftwareRenderer.h"
#include "render/Renderer.h"
#include "render/Surface.h"

namespace backend::software {

class IncrementalRenderer : public render::Renderer {
public:
  explicit IncrementalRenderer(render::Surface& surface) : surface_(surface), whole_(surface) {}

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
  void redrawChanged();

  render::Surface& surface_;
  SoftwareRenderer whole_;
  Frame frame_, lastFrame_;
  bool drawingWhole_ = false;
  bool lastValid_ = false;
  std::vector<BitmapDraw> draws_, last_;
  std::vector<render::PixelClip> changed_, texelAreas_;
};

} // namespace backend::software
