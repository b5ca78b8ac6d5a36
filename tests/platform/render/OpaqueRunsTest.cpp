#include <gtest/gtest.h>

#include <vector>

#include "render/OpaqueRuns.h"

using namespace render;

namespace {

// Texels whose alpha is mostly 0 or 255 with a translucent one now and then, so that runs have
// four-texel groups of every kind and tails of every length.
std::vector<uint32_t> mixedTexels(uint32_t& state, size_t count) {
  std::vector<uint32_t> texels(count);
  for (uint32_t& texel : texels) {
    state = state * 1664525u + 1013904223u;
    uint32_t kind = state >> 28;
    uint32_t alpha = kind < 7 ? 255 : kind < 14 ? 0 : 1 + (state >> 8 & 0xFF) % 254;
    texel = alpha << 24 | (state & 0xFFFFFFu);
  }
  return texels;
}

TEST(OpaqueRuns, ARunGivesWhatTheTexelsGiveOneAtATime) {
  uint32_t state = 7;
  auto swap = [](auto t) { return (t & 0xFF00FF00u) | (t & 0xFFu) << 16 | (t >> 16 & 0xFFu); };
  auto blendOne = [](uint32_t& pixel, uint32_t texel) { pixel = overNormal(loadVec(texel), pixel); };
  for (size_t count = 0; count < 40; ++count) {
    std::vector<uint32_t> in = mixedTexels(state, count), pixels = mixedTexels(state, count);
    std::vector<uint32_t> expected = pixels;
    for (size_t i = 0; i < count; ++i) {
      uint32_t alpha = in[i] >> 24;
      if (alpha == 255) expected[i] = swap(in[i]);
      else if (alpha != 0) blendOne(expected[i], in[i]);
    }
    overRun(pixels.data(), in.data(), count, swap, blendOne);
    ASSERT_EQ(pixels, expected) << count << " texels";
  }
}

TEST(OpaqueRuns, APremultipliedRunEqualsPremultiplyingEachPixel) {
  uint32_t state = 11;
  for (size_t count = 0; count < 40; ++count) {
    std::vector<uint32_t> in = mixedTexels(state, count), out(count, 0xDEADBEEFu), expected(count);
    for (size_t i = 0; i < count; ++i) expected[i] = premultiply(in[i]);
    premultiplyRun(out.data(), in.data(), count);
    ASSERT_EQ(out, expected) << count << " pixels";
  }
}

} // namespace
