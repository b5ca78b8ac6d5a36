#include <gtest/gtest.h>

#include <vector>

#include "render/TexelCover.h"

namespace {

using Box = render::TexelCover::Box;

// A 40 × 24 bitmap, transparent but for a translucent texel at (13, 9) and opaque ones at
// (22..25, 17).
render::TexelCover figure() {
  std::vector<uint32_t> texels(40 * 24, 0);
  texels[9 * 40 + 13] = 0x40102030u;
  for (int32_t x = 22; x < 26; ++x) texels[17 * 40 + x] = 0xFF00FF00u;
  return render::TexelCover(texels.data(), 40, 24);
}

TEST(TexelCover, ABoxIsCutToTheCellsWhereTexelsShow) {
  const render::TexelCover cover = figure();
  struct Case {
    const char* name;
    Box box;
    int32_t margin;
    Box trimmed;
  } cases[] = {
      {"the whole bitmap", {0, 0, 40, 24}, 0, {8, 8, 24, 16}},
      {"grown by a texel for smoothing", {0, 0, 40, 24}, 1, {7, 7, 26, 17}},
      {"the margin stays inside the box", {8, 8, 24, 16}, 1, {8, 8, 24, 16}},
      {"a box off the cell grid keeps its own edges", {11, 5, 20, 15}, 0, {11, 8, 20, 12}},
      {"one marked cell", {0, 0, 20, 16}, 0, {8, 8, 8, 8}},
      {"nothing shows", {0, 0, 8, 24}, 0, {0, 0, 0, 0}},
      {"an empty box", {4, 4, 0, 3}, 0, {0, 0, 0, 0}},
      {"past the right edge stays whole", {30, 0, 12, 24}, 0, {30, 0, 12, 24}},
      {"past the top edge stays whole", {0, -1, 40, 10}, 0, {0, -1, 40, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Box got = cover.trim(c.box, c.margin);
    if (c.trimmed.empty()) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    EXPECT_EQ(got.x, c.trimmed.x);
    EXPECT_EQ(got.y, c.trimmed.y);
    EXPECT_EQ(got.width, c.trimmed.width);
    EXPECT_EQ(got.height, c.trimmed.height);
  }
}

TEST(TexelCover, WithoutTexelsTheBoxStaysWhole) {
  const render::TexelCover none;
  const Box got = none.trim({2, 3, 5, 7}, 0);
  EXPECT_EQ(got.x, 2);
  EXPECT_EQ(got.y, 3);
  EXPECT_EQ(got.width, 5);
  EXPECT_EQ(got.height, 7);
}

} // namespace
