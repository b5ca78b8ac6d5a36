// Whether a run of pixels takes consecutive texels is mostly answered without visiting every
// pixel; the answer must always be the one visiting every pixel gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "render/Sampler.h"

using render::AxisTexels;

namespace {

bool visitingEveryPixel(const AxisTexels& axis, int32_t x0, int32_t x1) { return axis.evenlyApart(x0, x1, 1); }

TEST(AxisTexels, ConsecutiveAgreesWithVisitingEveryPixel) {
  struct Case {
    const char* name;
    double origin, scale, offset;
    int32_t size, x0, x1;
  } cases[] = {
      {"whole texels", 0, 1, -10, 32, 10, 42},
      {"a texel's centre", 3, 1, -100.25, 64, 97, 129},
      {"just after a texel edge", 0, 1, -7.5 + 0x1p-30, 32, 7, 39},
      {"just before a texel edge", 0, 1, -7.5 - 0x1p-30, 32, 7, 39},
      {"a hair after an edge, far out", 0, 1, -1e6 - 0.5 + 0x1p-33, 32, 1000000, 1000032},
      {"sub-pixel position", 0, 1, -123.456789, 32, 123, 156},
      {"one past the last texel", 0, 1, -9.5, 32, 10, 43},
      {"starting left of the texture", 0, 1, -11.5, 32, 10, 42},
      {"starting inside the first texel's left half", 0, 1, -10.25, 32, 10, 42},
      {"scaled", 0, 2, 0, 64, 0, 32},
      {"flipped", 0, -1, 32, 32, 0, 32},
      {"huge origin", 0x1p40, 1, -0x1p40, 32, 0, 32},
      {"not finite", NAN, 1, 0, 32, 0, 32},
      {"one pixel", 0, 1, 5000, 32, 3, 4},
      // From 2^13 on, x − 2^-40 rounds to x, and the floor jumps by two.
      {"a hair before an edge that rounding reaches farther on", 1, 1, -0.5 - 0x1p-40, 1 << 20, 0, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AxisTexels axis{c.origin, c.scale, c.offset, c.size};
    EXPECT_EQ(axis.consecutive(c.x0, c.x1), visitingEveryPixel(axis, c.x0, c.x1));
  }
  // Positions a sprite moved by fractions of a pixel takes, including ones a step from an edge.
  uint32_t state = 3;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    const int32_t x0 = static_cast<int32_t>(state >> 22) - 100;
    state = state * 1664525u + 1013904223u;
    double fraction = (state >> 8) / double(1 << 24);
    if (i % 4 == 0) fraction = std::ldexp(1.0, -static_cast<int>(state % 40)) * (state & 1 ? 1 : -1);
    const double origin = (i % 3 == 0) ? std::ldexp(static_cast<double>(state % 7), 26) : static_cast<double>(state % 7);
    const AxisTexels axis{origin, 1, -(x0 + 0.5) - fraction - origin + static_cast<double>(state % 5), 40};
    const int32_t x1 = x0 + 1 + static_cast<int32_t>(state >> 27);
    ASSERT_EQ(axis.consecutive(x0, x1), visitingEveryPixel(axis, x0, x1)) << x0 << " " << fraction;
  }
}

} // namespace
