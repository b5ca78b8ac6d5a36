#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/OpaqueRuns.h"

using namespace render;

namespace {

// Texels whose alpha is mostly 0 or 255 with a translucent one now and then, so that runs have
// four-texel groups of every kind and tails of every length; mostly opaque, they also have
// sixteen-texel stretches that are all opaque and ones that one texel of either kind breaks.
std::vector<uint32_t> mixedTexels(uint32_t& state, size_t count, bool mostlyOpaque = false) {
  std::vector<uint32_t> texels(count);
  for (uint32_t& texel : texels) {
    state = state * 1664525u + 1013904223u;
    uint32_t kind = state >> 28;
    if (mostlyOpaque) kind = kind < 15 ? 0 : (state >> 8 & 1) ? 13 : 14;
    uint32_t alpha = kind < 7 ? 255 : kind < 14 ? 0 : 1 + (state >> 8 & 0xFF) % 254;
    texel = alpha << 24 | (state & 0xFFFFFFu);
  }
  return texels;
}

// Every texel, or every second one (a bitmap at half its size), onto the pixels there or onto a
// row's clear colour.
TEST(OpaqueRuns, ARunGivesWhatTheTexelsGiveOneAtATime) {
  uint32_t state = 7;
  auto swap = [](auto t) { return (t & 0xFF00FF00u) | (t & 0xFFu) << 16 | (t >> 16 & 0xFFu); };
  auto blendOne = [](uint32_t& pixel, uint32_t texel) { pixel = overNormal(loadVec(texel), pixel); };
  const uint32_t cleared = 0xFF996633u;
  for (bool mostlyOpaque : {false, true})
    for (size_t step : {1, 2})
      for (bool onto : {false, true})
        for (size_t count = 0; count < 70; ++count) {
          // Exactly the texels read, so that a read past the last one is out of bounds.
          std::vector<uint32_t> in = mixedTexels(state, count ? step * (count - 1) + 1 : 0, mostlyOpaque),
                                pixels = mixedTexels(state, count);
          std::vector<uint32_t> expected = pixels;
          for (size_t i = 0; i < count; ++i) {
            uint32_t texel = in[i * step], alpha = texel >> 24;
            if (onto) expected[i] = cleared;
            if (alpha == 255) expected[i] = swap(texel);
            else if (alpha != 0) blendOne(expected[i], texel);
          }
          if (step == 1 && onto) overRunOnto(pixels.data(), in.data(), count, cleared, swap, blendOne);
          if (step == 1 && !onto) overRun(pixels.data(), in.data(), count, swap, blendOne);
          if (step == 2 && onto) overRunOnto<2>(pixels.data(), in.data(), count, cleared, swap, blendOne);
          if (step == 2 && !onto) overRun<2>(pixels.data(), in.data(), count, swap, blendOne);
          ASSERT_EQ(pixels, expected) << count << " texels " << step << " apart" << (onto ? " onto a cleared row" : "")
                                      << (mostlyOpaque ? ", mostly opaque" : "");
        }
}

// Runs of every length up to past two 16-pixel blocks, into exactly as many pixels: the stores
// from both ends must cover the run and nothing beyond it.
TEST(OpaqueRuns, ACopiedRunIsTheTexelsAndNothingMore) {
  uint32_t state = 5;
  for (size_t count = 0; count < 70; ++count) {
    std::vector<uint32_t> in = mixedTexels(state, count), out(count + 2, 0xDEADBEEFu);
    copyRun(out.data() + 1, in.data(), count);
    std::vector<uint32_t> expected(count + 2, 0xDEADBEEFu);
    std::copy(in.begin(), in.end(), expected.begin() + 1);
    ASSERT_EQ(out, expected) << count << " pixels";
  }
}

// Four at a time (the window's copy, opaque groups) as one at a time, for every byte in every place.
TEST(OpaqueRuns, RedAndBlueChangePlacesFourAtATimeAsOneAtATime) {
  uint32_t state = 13;
  for (int i = 0; i < 4096; ++i) {
    std::vector<uint32_t> in = mixedTexels(state, 7), out(7, 0), expected(7);
    in[i % 7] = 0x01020304u << (i % 5) | uint32_t(i);
    for (size_t k = 0; k < in.size(); ++k)
      expected[k] = (in[k] & 0xFF00FF00u) | (in[k] & 0xFFu) << 16 | (in[k] >> 16 & 0xFFu);
    swapRedBlueRun(out.data(), in.data(), in.size());
    ASSERT_EQ(out, expected) << i;
  }
  EXPECT_EQ(swapRedBlue(0xAABBCCDDu), 0xAADDCCBBu);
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
