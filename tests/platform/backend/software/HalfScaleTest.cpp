// A bitmap drawn at half its size (a camera's buffer twice the window's size) is read two texels
// at a time. Each frame must hold what nearest sampling gives pixel by pixel: the texel at twice
// the pixel's centre, composited over what was under it.
#include <gtest/gtest.h>

#include <vector>

#include "backend/software/SoftwareRenderer.h"
#include "platform/support/RenderScenes.h"

namespace {

constexpr uint32_t kBackground = 0x336699u;

// Opaque, transparent and translucent texels in an irregular mix, so that four-texel groups of
// every kind and tails of every length come up.
std::vector<uint32_t> mixedTexels(int32_t width, int32_t height) { return support::mixedTexels(width, height, 5, 8, 13); }

// Source-over of one straight texel onto a premultiplied pixel.
uint32_t over(uint32_t pixel, uint32_t argb) {
  uint32_t texel = render::premultiply(argb), alpha = texel >> 24;
  if (alpha == 255) return texel;
  if (alpha == 0) return pixel;
  return render::overNormal(render::loadVec(texel), pixel);
}

TEST(HalfScale, EveryPixelTakesTheTexelAtTwiceItsCentre) {
  struct Case {
    const char* name;
    int32_t frameWidth, frameHeight;
    double scaleX, tx, ty;
    bool underFirst;  // another bitmap drawn first, so the frame's clear does not wait
  } cases[] = {
      {"over the whole frame", 16, 6, 0.5, 0, 0, false},
      {"over the whole frame of an odd width", 13, 5, 0.5, 0, 0, false},
      {"over another bitmap", 16, 6, 0.5, 0, 0, true},
      {"moved and cut by the frame", 15, 7, 0.5, -3, 2, true},
      {"moved right, part of the frame left", 17, 7, 0.5, 4, -1, false},
      {"flipped: gathered column by column", 16, 6, -0.5, 16, 0, false},
  };
  const int32_t width = 32, height = 12;
  const std::vector<uint32_t> texels = mixedTexels(width, height);
  for (const Case& c : cases) {
    for (bool written : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (written ? ", written since its premultiplied copy" : ""));
      auto bitmap = support::bitmapOf(width, height, texels);
      bitmap->premultipliedTexels();
      if (written) bitmap->setPixel32(width - 1, height - 1, 0x80FF8040u);  // the last texel read
      std::vector<uint32_t> argb = support::pixelsOf(*bitmap);
      auto under = support::bitmapOf(7, 3, mixedTexels(7, 3));
      render::Surface frame;
      backend::software::SoftwareRenderer renderer(frame);
      render::RenderState state;
      state.clip = {0, 0, c.frameWidth, c.frameHeight};
      for (int drawn = 0; drawn < 2; ++drawn) {  // the second frame may draw from cached runs
        renderer.beginFrame(c.frameWidth, c.frameHeight, kBackground);
        if (c.underFirst) {
          state.world = {2, 0, 0, 2, 1, 0};
          renderer.drawBitmap(state, *under, false);
        }
        renderer.endFrame();
        std::vector<uint32_t> expected = frame.pixels();
        renderer.beginFrame(c.frameWidth, c.frameHeight, kBackground);
        if (c.underFirst) {
          state.world = {2, 0, 0, 2, 1, 0};
          renderer.drawBitmap(state, *under, false);
        }
        state.world = {c.scaleX, 0, 0, 0.5, c.tx, c.ty};
        renderer.drawBitmap(state, *bitmap, false);
        renderer.endFrame();
        for (int32_t y = 0; y < c.frameHeight; ++y)
          for (int32_t x = 0; x < c.frameWidth; ++x) {
            double u = (x + 0.5 - c.tx) / c.scaleX, v = (y + 0.5 - c.ty) / 0.5;
            if (u < 0 || u >= width || v < 0 || v >= height) continue;
            uint32_t& pixel = expected[static_cast<size_t>(y * c.frameWidth + x)];
            pixel = over(pixel, argb[static_cast<size_t>(static_cast<int32_t>(v) * width + static_cast<int32_t>(u))]);
          }
        ASSERT_EQ(frame.pixels(), expected) << "frame " << drawn;
      }
    }
  }
}

} // namespace
