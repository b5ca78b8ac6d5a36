// A smoothed bitmap drawn without rotation takes a shorter path (the blend across two texel rows
// serves many frame rows). It must leave the very pixels the general path leaves: the same bitmap
// as a smoothed, clamped bitmap fill of its rectangle, which the rasterizer walks span by span.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/software/SoftwareRenderer.h"
#include "platform/support/RenderScenes.h"
#include "render/GraphicsData.h"

namespace {

constexpr uint32_t kBackground = 0x336699u;

// Opaque, transparent and translucent texels mixed, so that every kind meets every other.
std::vector<uint32_t> mixedTexels(int32_t width, int32_t height) {
  std::vector<uint32_t> argb;
  // The fixed seed gives the same texels on each run, so a failing pixel can be reproduced.
  uint32_t state = 11;
  for (int32_t i = 0; i < width * height; ++i) {
    state = state * 1664525u + 1013904223u;
    uint32_t kind = state >> 28;
    // The top four bits choose the kind: 0 to 6 opaque, 7 to 10 transparent, 11 to 15 translucent.
    // The remainder of 254 is 0 to 253, so adding 1 gives 1 to 254, never one of the two extremes.
    uint32_t alpha = kind < 7 ? 0xFFu : kind < 11 ? 0u : 1 + (state >> 8 & 0xFF) % 254;
    argb.push_back(alpha << 24 | (state & 0xFFFFFFu));
  }
  return argb;
}

struct Case {
  const char* name;
  render::Affine world;
  double alpha = 1;
  render::BlendMode blend = render::BlendMode::NORMAL;
  bool colored = false;
  render::PixelClip clip{0, 0, 40, 30};
};

std::vector<uint32_t> frameOf(const Case& c, const std::shared_ptr<lumo::display::BitmapData>& bitmap, bool asFill) {
  render::Surface frame;
  backend::software::SoftwareRenderer renderer(frame);
  render::RenderState state;
  state.world = c.world;
  state.alpha = c.alpha;
  state.blend = c.blend;
  state.clip = c.clip;
  if (c.colored) state.color = {{0.5, 1.25, 0.75, 1}, {20, -10, 40, 0}};
  renderer.beginFrame(40, 30, kBackground);
  if (asFill) {
    render::PathFill fill;
    // The corners are in texel units, as the bitmap's own are, so the same world matrix places
    // both drawings. The contour ends after 4 points, not after the 8 numbers that hold them.
    const double w = bitmap->textureWidth(), h = bitmap->textureHeight();
    fill.points = {0, 0, w, 0, w, h, 0, h};
    fill.contourEnds = {4};
    fill.rule = render::FillRule::NON_ZERO;
    fill.paint.kind = render::Paint::Kind::BITMAP;
    fill.paint.bitmap = bitmap;
    // Clamped, because repeating would blend the outermost texels with those of the opposite edge.
    fill.paint.repeat = false;
    fill.paint.smooth = true;
    renderer.fillPath(state, fill);
  } else {
    renderer.drawBitmap(state, *bitmap, true);
  }
  renderer.endFrame();
  return frame.pixels();
}

TEST(SmoothAligned, LeavesThePixelsOfTheGeneralPath) {
  // The two middle matrix terms stay 0 in each case, since a rotation or skew would leave the
  // shorter path. The flipped bitmap still lies inside the frame: 13 texels times 2.5 reach from x
  // = 38 back to 5.5.
  const Case cases[] = {
      {"magnified four times over the whole frame", {4, 0, 0, 4, 0, 0}},
      {"magnified by a fraction, placed between pixels", {2.7, 0, 0, 3.3, 1.25, 0.6}},
      {"made smaller", {0.6, 0, 0, 0.45, 3.5, 2.25}},
      {"flipped both ways", {-2.5, 0, 0, -1.5, 38, 27}},
      {"cut by the frame and by a clip", {5, 0, 0, 5, -7.5, -3}, 1, render::BlendMode::NORMAL, false, {3, 2, 31, 25}},
      {"translucent", {3, 0, 0, 2, 0.5, 0.5}, 0.25},
      {"with a colour transform", {3, 0, 0, 2, 0.5, 0.5}, 0.8, render::BlendMode::NORMAL, true},
      {"added", {3, 0, 0, 3, 0, 0}, 0.5, render::BlendMode::ADD},
      {"screened", {3, 0, 0, 3, 0, 0}, 1, render::BlendMode::SCREEN},
      {"multiplied", {3, 0, 0, 3, 0, 0}, 1, render::BlendMode::MULTIPLY},
  };
  auto bitmap = support::bitmapOf(13, 9, mixedTexels(13, 9));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> general = frameOf(c, bitmap, true);
    const std::vector<uint32_t> aligned = frameOf(c, bitmap, false);
    // The loop below indexes both frames with one counter, so a difference in size has to stop the
    // test here.
    ASSERT_EQ(aligned.size(), general.size());
    // Each mismatch is counted but only the first four are printed. Index 85 is reported as (5,
    // 2), as a row has 40 pixels.
    int32_t differing = 0;
    for (size_t i = 0; i < general.size(); ++i)
      if (aligned[i] != general[i] && differing++ < 4)
        ADD_FAILURE() << "pixel (" << i % 40 << ", " << i / 40 << "): " << std::hex << aligned[i] << " for "
                      << general[i];
    EXPECT_EQ(differing, 0);
    // The all-zero matrix shrinks the rectangle to a point and leaves the plain background.
    // Without this check two paths that both drew nothing would agree and pass.
    EXPECT_NE(general, frameOf({"nothing", {0, 0, 0, 0, 0, 0}}, bitmap, true)) << "the bitmap left no mark";
  }
}

} // namespace
