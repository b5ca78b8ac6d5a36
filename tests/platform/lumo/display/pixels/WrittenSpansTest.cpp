// The rectangles written since some moment: kept one by one while few, then only their bounds
// once those cost no more to visit, and the caller told when neither holds.
#include <gtest/gtest.h>

#include <vector>

#include "lumo/display/pixels/Check.h"
#include "lumo/display/pixels/WrittenSpans.h"

namespace {

using lumo::display::pixels::PixelSpan;
using lumo::display::pixels::WrittenSpans;

std::vector<PixelSpan> visited(const WrittenSpans& written) {
  std::vector<PixelSpan> spans;
  written.forEach([&](const PixelSpan& span) { spans.push_back(span); });
  return spans;
}

TEST(WrittenSpans, KeepsFewRectanglesThenTheirBoundsOrSaysItCannot) {
  WrittenSpans few;
  EXPECT_TRUE(visited(few).empty());
  EXPECT_TRUE(few.add({0, 0, 2, 2}));
  EXPECT_TRUE(few.add({10, 10, 12, 12}));
  EXPECT_EQ(visited(few).size(), 2u);  // 8 pixels, not the bounds' 144
  EXPECT_EQ(few.bounds.x1, 12);

  // More than kept, covering their bounds: the bounds alone from then on.
  WrittenSpans dense;
  for (int32_t i = 0; i <= int32_t(WrittenSpans::kMaxSpans); ++i) EXPECT_TRUE(dense.add({0, 0, 4, 4}));
  EXPECT_TRUE(dense.boundsOnly);
  ASSERT_EQ(visited(dense).size(), 1u);
  EXPECT_EQ(visited(dense)[0].area(), 16);

  // More than kept, far apart: the caller must settle them or take the bounds.
  WrittenSpans sparse;
  bool kept = true;
  for (int32_t i = 0; i <= int32_t(WrittenSpans::kMaxSpans); ++i) kept = sparse.add({i * 10, 0, i * 10 + 1, 1}) && kept;
  EXPECT_FALSE(kept);
  sparse.keepBoundsOnly();
  ASSERT_EQ(visited(sparse).size(), 1u);
  EXPECT_EQ(visited(sparse)[0].x1, int32_t(WrittenSpans::kMaxSpans) * 10 + 1);
  sparse.clear();
  EXPECT_TRUE(visited(sparse).empty());
}

TEST(WrittenSpansDeathTest, ARectangleOutsideTheBitmapBreaksTheInvariant) {
  if (!lumo::display::pixels::kChecksOn) GTEST_SKIP() << "checks are compiled out of this build";
  WrittenSpans written;
  written.add({0, 0, 8, 8});
  written.check(8, 8);
  EXPECT_DEATH(written.check(4, 4), "written spans: bounds outside the bitmap");
}

} // namespace
