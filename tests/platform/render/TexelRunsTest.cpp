#include <gtest/gtest.h>

#include <vector>

#include "backend/software/SoftwareRenderer.h"
#include "platform/support/RenderScenes.h"
#include "render/GraphicsData.h"
#include "render/TexelRuns.h"

namespace {

// Quads of one bitmap at whole-pixel places, some cut by the frame's edges, drawn in two frames:
// the first draws texel by texel, the second from the bitmap's runs. Both give the same bytes.
TEST(TexelRuns, ASecondFrameFromRunsEqualsTheFirst) {
  // Each row: transparent, a translucent texel, opaque, a translucent texel, transparent, cut at
  // a different place; one row fully transparent.
  std::vector<uint32_t> texels;
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 13; ++x) {
      int32_t edge = y % 5, from = x - edge, to = 12 - edge - x;
      uint32_t alpha = y == 4 || from < 0 || to < 0 ? 0 : from == 0 || to == 0 ? 40u + 30u * static_cast<uint32_t>(y) : 255;
      texels.push_back(alpha << 24 | static_cast<uint32_t>(x * 19 + y * 7) << 8 | 0x80u);
    }
  render::QuadBatch batch;
  const auto bitmap = support::bitmapOf(13, 9, texels);
  batch.bitmaps = {bitmap};
  batch.runs = {{0, 0, 40}};
  for (int32_t k = 0; k < 40; ++k) {
    render::Quad quad;
    quad.x = k % 3;
    quad.y = k % 2;
    quad.width = 13 - k % 3;
    quad.height = 9 - k % 2;
    quad.matrix.tx = (k * 7) % 40 - 6;
    quad.matrix.ty = (k * 5) % 20 - 4;
    batch.quads.push_back(quad);
  }
  render::RenderState owner;
  std::vector<std::vector<uint32_t>> frames;
  for (int frame = 0; frame < 3; ++frame) {
    render::Surface surface;
    backend::software::SoftwareRenderer renderer(surface);
    renderer.beginFrame(34, 17, 0x336699u);
    owner.clip = renderer.bounds();
    renderer.drawQuads(owner, batch);
    frames.push_back(surface.pixels());
  }
  EXPECT_NE(render::TexelRuns::of(*bitmap, render::textureOf(bitmap.get())), nullptr);
  EXPECT_EQ(frames[1], frames[0]);
  EXPECT_EQ(frames[2], frames[0]);
}

} // namespace
