/*
 * Holds the four-lane pixel arithmetic to the scalar one: source-over must agree on 200000
 * pseudo-random pairs, and both stores must clamp alike.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/PixelMath.h"

using namespace render;

namespace {

TEST(PixelMath, TheFourLaneSourceOverMatchesTheScalarSteps) {
  uint32_t state = 1;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int i = 0; i < 200000; ++i) {
    uint32_t a = next() >> 24, d = next();
    // Each channel is scaled by a / 255, so none exceeds the alpha, as premultiplied colour
    // requires.
    uint32_t s = packRGBA((next() >> 24) * a / 255, (next() >> 24) * a / 255, (next() >> 24) * a / 255, a);
    ASSERT_EQ(overNormal(loadVec(s), d), store(blend<render::BlendMode::NORMAL>(load(s), load(d))))
        << std::hex << s << " over " << d;
  }
}

TEST(PixelMath, StoreHoldsChannelsToAByteAndNaNToZero) {
  EXPECT_EQ(store(Colour{2.0f, -1.0f, std::nanf(""), 0.5f}), packRGBA(255, 0, 0, 128));
  EXPECT_EQ(storeVec(Vec4{2.0f, -1.0f, std::nanf(""), 0.5f}), packRGBA(255, 0, 0, 128));
}

} // namespace
