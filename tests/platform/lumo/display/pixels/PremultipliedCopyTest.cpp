// The premultiplied copy renderers read: the straight pixels premultiplied whenever it is read,
// patched rather than made again while it stays valid, and given back by a GPU back end only until
// it is needed again.
#include <gtest/gtest.h>

#include <vector>

#include "lumo/display/pixels/Check.h"
#include "lumo/display/pixels/PremultipliedCopy.h"
#include "lumo/display/pixels/StraightPixels.h"
#include "render/PixelMath.h"

namespace {

using lumo::display::pixels::PixelSpan;
using lumo::display::pixels::PremultipliedCopy;
using lumo::display::pixels::StraightPixels;

// What a write of the store does to the two: the pixels, their version, then the copy told.
bool write(StraightPixels& pixels, PremultipliedCopy& copy, const PixelSpan& span, uint32_t value) {
  pixels.fill(span, value);
  const uint32_t before = pixels.version();
  pixels.changed(span);
  return copy.written(span, before, pixels.version());
}

void expectPremultiplied(const std::vector<uint32_t>& texels, const StraightPixels& pixels) {
  ASSERT_EQ(texels.size(), pixels.count());
  for (int32_t y = 0; y < pixels.height(); ++y)
    for (int32_t x = 0; x < pixels.width(); ++x)
      ASSERT_EQ(texels[size_t(y * pixels.width() + x)], render::premultiply(pixels.at(x, y))) << x << ", " << y;
}

TEST(PremultipliedCopy, ReadsAsThePixelsPremultipliedAfterEveryWrite) {
  StraightPixels pixels;
  pixels.reset(40, 4, true, 0x80FF0000u);
  PremultipliedCopy copy;
  EXPECT_FALSE(copy.isOf(pixels.version()));
  const std::vector<uint32_t>* first = &copy.read(pixels);
  expectPremultiplied(*first, pixels);
  EXPECT_TRUE(copy.isOf(pixels.version()));
  // Far-apart writes past what is kept: the copy was read, so they are patched at once.
  int patchedAtOnce = 0;
  for (int32_t i = 0; i < 20; ++i)
    if (write(pixels, copy, {i * 2, i % 4, i * 2 + 1, i % 4 + 1}, 0x40FFFFFFu)) ++patchedAtOnce, copy.patchPending(pixels);
  EXPECT_EQ(patchedAtOnce, 1);  // then not read since: the bounds wait
  expectPremultiplied(copy.read(pixels), pixels);
  EXPECT_FALSE(copy.waitsForPatch(pixels.version()));
  write(pixels, copy, {3, 1, 9, 3}, 0xFF00FF00u);
  EXPECT_TRUE(copy.waitsForPatch(pixels.version()));  // until it is read
  EXPECT_EQ(&copy.read(pixels), first);               // patched in place, not made again
  expectPremultiplied(*first, pixels);
}

TEST(PremultipliedCopy, GivenBackItIsMadeAgainThenKept) {
  StraightPixels pixels;
  pixels.reset(3, 3, true, 0xFF102030u);
  PremultipliedCopy copy;
  copy.read(pixels);
  copy.release();
  EXPECT_FALSE(copy.isOf(pixels.version()));
  expectPremultiplied(copy.read(pixels), pixels);
  copy.release();  // needed again after the first time: kept
  EXPECT_TRUE(copy.isOf(pixels.version()));
}

// A sprite's frame pixels painted anew: the copy would first be patched over all that is read,
// so the straight pixels are read instead, once per version.
TEST(PremultipliedCopy, AStaleCopyIsSkippedOncePerVersion) {
  StraightPixels pixels;
  pixels.reset(8, 8, true, 0u);
  PremultipliedCopy copy;
  copy.read(pixels);
  write(pixels, copy, pixels.whole(), 0x80808080u);
  EXPECT_FALSE(copy.readStraightOnce(pixels.version(), 65));  // more than was written
  EXPECT_TRUE(copy.readStraightOnce(pixels.version(), 64));
  EXPECT_FALSE(copy.readStraightOnce(pixels.version(), 64));
  write(pixels, copy, pixels.whole(), 0x80808081u);
  EXPECT_TRUE(copy.readStraightOnce(pixels.version(), 64));
}

TEST(PremultipliedCopy, LentToARendererItIsInvalidUntilGivenBack) {
  StraightPixels pixels;
  pixels.reset(2, 2, true, 0xFFFFFFFFu);
  PremultipliedCopy copy;
  copy.read(pixels);
  std::vector<uint32_t> surface = copy.lend();
  EXPECT_EQ(surface.size(), 4u);
  EXPECT_FALSE(copy.isOf(pixels.version()));
  copy.takeBack(std::move(surface), pixels.version());
  EXPECT_TRUE(copy.isOf(pixels.version()));
}

// The invariant every renderer relies on: a write that changes pixels without telling the copy
// (a step skipped) is caught at the next read.
TEST(PremultipliedCopyDeathTest, APixelChangedBehindItsBackIsCaughtWhenRead) {
  if (!lumo::display::pixels::kChecksOn) GTEST_SKIP() << "checks are compiled out of this build";
  StraightPixels pixels;
  pixels.reset(4, 4, true, 0xFF000000u);
  PremultipliedCopy copy;
  copy.read(pixels);
  pixels.at(2, 1) = 0xFFFFFFFFu;
  EXPECT_DEATH(copy.read(pixels), "premultiplied copy: a texel is not its pixel premultiplied");
}

TEST(StraightPixels, AnOpaqueStoreForcesAlphaOnItsFillAndCopies) {
  StraightPixels opaque;
  opaque.reset(4, 2, false, 0x00123456u);
  EXPECT_EQ(opaque.at(3, 1), 0xFF123456u);
  const uint32_t row[2] = {0x00ABCDEFu, 0x80000001u};
  opaque.copyRows(row, 2, 0, 0, 1, 1, 2, 1);
  EXPECT_EQ(opaque.at(1, 1), 0xFFABCDEFu);
  EXPECT_EQ(opaque.at(2, 1), 0xFF000001u);
  opaque.checkOpaque(opaque.whole());
  const uint32_t version = opaque.version();
  opaque.dispose();
  EXPECT_EQ(opaque.count(), 0u);
  EXPECT_NE(opaque.version(), version);
  opaque.check();
}

} // namespace
