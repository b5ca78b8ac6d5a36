#include "backend/gl/AtlasPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using backend::gl::AtlasPacker;

bool overlap(const AtlasPacker::Slot& a, const AtlasPacker::Slot& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(AtlasPacker, SlotsStayInsideThePageApartAndComeBackWhenFreed) {
  AtlasPacker packer(64);
  std::vector<AtlasPacker::Slot> slots;
  // 34 × 34 (a 32 × 32 bitmap with its border) fits once a shelf; 10 × 6 shares rows of 8.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{34, 34}, {10, 6}, {10, 6}, {30, 34}, {64, 8}}) {
    auto slot = packer.allocate(w, h);
    ASSERT_TRUE(slot) << w << " x " << h;
    EXPECT_GE(slot->x, 0);
    EXPECT_GE(slot->y, 0);
    EXPECT_LE(slot->x + slot->width, 64);
    EXPECT_LE(slot->y + slot->height, 64);
    for (const auto& other : slots) EXPECT_FALSE(overlap(*slot, other));
    slots.push_back(*slot);
  }
  EXPECT_FALSE(packer.allocate(34, 34));  // no rows left
  EXPECT_FALSE(packer.allocate(65, 1));   // wider than the page
  EXPECT_FALSE(packer.allocate(0, 4));
  // The first slot's columns come back and take a bitmap of the same class again.
  packer.release(slots[0]);
  auto again = packer.allocate(34, 34);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x, slots[0].x);
  EXPECT_EQ(again->y, slots[0].y);
  // Freed neighbours merge: two 10-wide slots side by side take one 20-wide slot.
  packer.release(slots[1]);
  packer.release(slots[2]);
  auto wide = packer.allocate(20, 8);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->y, slots[1].y);
  // Everything freed: the page is empty and has all its rows for one bitmap of its size.
  for (const auto& slot : {*again, *wide, slots[3], slots[4]}) packer.release(slot);
  EXPECT_TRUE(packer.empty());
  EXPECT_TRUE(packer.allocate(64, 64));
}

} // namespace
