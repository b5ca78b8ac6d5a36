/*
 * Checks how TexelCover narrows a query box to the texels that show in it, on a sparse bitmap, on
 * a disc and with no texels at all.
 */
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

// Any box without area passes for an empty one, since its position means nothing.
void expectBox(const Box& got, const Box& want) {
  if (want.empty()) {
    EXPECT_TRUE(got.empty());
    return;
  }
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
}

TEST(TexelCover, ABoxIsCutToTheTexelsThatShow) {
  const render::TexelCover cover = figure();
  // The result may be larger than the tightest box. From x = 14 on, only row 17 shows, yet row 9
  // of the texel at x = 13 still counts: {13, 9, 13, 9} cut at 14 leaves {14, 9, 12, 9}.
  struct Case {
    const char* name;
    Box box;
    Box shown;
  } cases[] = {
      {"the whole bitmap", {0, 0, 40, 24}, {13, 9, 13, 9}},
      {"the box of what shows", {13, 9, 13, 9}, {13, 9, 13, 9}},
      {"a cell the box cuts keeps the box's edge", {14, 0, 26, 24}, {14, 9, 12, 9}},
      {"what shows in a cell it cuts lies outside it", {14, 0, 2, 12}, {0, 0, 0, 0}},
      {"one texel", {0, 0, 20, 16}, {13, 9, 1, 1}},
      {"nothing shows", {0, 0, 8, 24}, {0, 0, 0, 0}},
      {"an empty box", {4, 4, 0, 3}, {0, 0, 0, 0}},
      {"past the right and bottom edges, cut to the bitmap", {20, 12, 30, 30}, {22, 17, 4, 1}},
      {"past the left and top edges, cut to the bitmap", {-1, -1, 15, 11}, {13, 9, 1, 1}},
      {"wholly past the bitmap", {40, 0, 8, 24}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectBox(cover.shown(c.box), c.shown);
  }
}

// A round figure off the cell grid, as a 32 × 32 sprite's: its box reaches into every cell of the
// rim, so a cut to whole cells kept all of the frame.
TEST(TexelCover, ARoundFigureIsCutToItsOwnBox) {
  std::vector<uint32_t> texels(32 * 32, 0);
  // Doubled coordinates put the centre at 15.5. On row 15 the y term is 1, so |2x - 31| may reach
  // 21 and x runs from 5 to 26, 22 texels.
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      if ((2 * x - 31) * (2 * x - 31) + (2 * y - 31) * (2 * y - 31) < 460) texels[size_t(y * 32 + x)] = 0xFF2040FFu;
  const render::TexelCover cover(texels.data(), 32, 32);
  expectBox(cover.shown({0, 0, 32, 32}), {5, 5, 22, 22});
  expectBox(cover.shown({0, 0, 16, 32}), {5, 5, 11, 22});
}

TEST(TexelCover, WithoutTexelsTheBoxStaysWhole) {
  // A cover made without texels hands the box back, whereas one whose texels are transparent there
  // gives an empty box.
  const render::TexelCover none;
  const Box got = none.shown({2, 3, 5, 7});
  EXPECT_EQ(got.x, 2);
  EXPECT_EQ(got.y, 3);
  EXPECT_EQ(got.width, 5);
  EXPECT_EQ(got.height, 7);
}

} // namespace
