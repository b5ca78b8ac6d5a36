/*
 * Draws rectangles on a 10 by 10 sprite and reads single pixels back to see what was filled,
 * outlined or left alone. The fixture gives each test a fresh sprite of opaque blue (0xFF0000FF,
 * alpha first), so blue marks an untouched pixel. Later calls draw over what earlier ones left.
 */
#include "corvexa/util/CvxSpriteUtil.h"

#include <gtest/gtest.h>

#include "corvexa/CvxSprite.h"
#include "corvexa/support/GraphicsFixture.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxSprite;
using corvexa::util::CvxSpriteUtil;
using corvexa::util::DrawOptionsRecord;
using corvexa::util::LineStyleRecord;

class CvxSpriteUtilTest : public testing_support::GraphicsFixture {
protected:
  CvxSpriteUtilTest() { sprite->makeGraphic(10, 10, 0xFF0000FFu, true, std::string("canvas")); }
  ~CvxSpriteUtilTest() override { sprite->destroy(); }
  uint32_t at(int32_t x, int32_t y) { return sprite->get_pixels()->getPixel32(x, y); }
  std::shared_ptr<CvxSprite> sprite = runtime::make<CvxSprite>();
};

TEST_F(CvxSpriteUtilTest, AFillWithoutOutlineIsOpaqueWhiteByDefault) {
  // Cleared first, so that the true below can only come from drawRect.
  sprite->dirty = false;
  EXPECT_EQ(CvxSpriteUtil::drawRect(sprite, 2, 2, 4, 4), sprite);
  EXPECT_TRUE(sprite->dirty);
  // Four pixels from 2 on are 2 to 5, so (3, 3) lies inside and (1, 1) and (6, 6) lie just outside
  // two opposite corners.
  EXPECT_EQ(at(3, 3), 0xFFFFFFFFu);
  EXPECT_EQ(at(1, 1), 0xFF0000FFu);
  EXPECT_EQ(at(6, 6), 0xFF0000FFu);
}

TEST_F(CvxSpriteUtilTest, AnOutlineWithoutColourIsBlackAndItsDefaultsAreWrittenBack) {
  LineStyleRecord line;
  DrawOptionsRecord options;
  CvxSpriteUtil::drawRect(sprite, 1, 1, 6, 6, 0, &line, &options);
  EXPECT_EQ(line.thickness, 1);
  EXPECT_EQ(line.pixelHinting, false);
  EXPECT_EQ(line.miterLimit, 3);
  EXPECT_FALSE(line.color.has_value());
  EXPECT_EQ(options.smoothing, false);
  EXPECT_EQ(at(4, 4), 0xFF0000FFu);  // no fill inside
  bool outlined = false;
  // The one-pixel line may land on row 0 or row 1, so black in either one counts.
  for (int32_t x = 0; x < 10; x++) outlined = outlined || at(x, 1) == 0xFF000000u || at(x, 0) == 0xFF000000u;
  EXPECT_TRUE(outlined);
}

TEST_F(CvxSpriteUtilTest, AFillWithAlphaZeroLeavesThePixelsAndCallsAccumulate) {
  CvxSpriteUtil::drawRect(sprite, 0, 0, 10, 10, 0x00FF0000u);
  EXPECT_EQ(at(5, 5), 0xFF0000FFu);
  CvxSpriteUtil::drawRect(sprite, 0, 0, 5, 10, 0xFF00FF00u);
  CvxSpriteUtil::drawRect(sprite, 5, 0, 5, 10, 0xFFFF0000u);
  EXPECT_EQ(at(2, 5), 0xFF00FF00u);
  EXPECT_EQ(at(7, 5), 0xFFFF0000u);
}

} // namespace
