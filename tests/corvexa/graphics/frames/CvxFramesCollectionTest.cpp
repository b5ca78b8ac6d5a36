/*
 * Checks how tile and image collections cut a graphic into frames and when a request finds an
 * existing collection instead of making one. A request is compared as asked with the geometry as
 * stored, so sizes that were cut, widened or clamped on storing are not found again. The last
 * tests cover frames with a known name and lookups after a collection has been destroyed.
 */
#include <gtest/gtest.h>

#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxImageFrame.h"
#include "corvexa/graphics/frames/CvxTileFrames.h"
#include "corvexa/support/GraphicsFixture.h"
#include "runtime/Make.h"

namespace {

using corvexa::graphics::CvxGraphic;
using corvexa::graphics::frames::CvxFrame;
using corvexa::graphics::frames::CvxFramesCollection;
using corvexa::graphics::frames::CvxImageFrame;
using corvexa::graphics::frames::CvxTileFrames;
using corvexa::math::CvxPoint;
using corvexa::math::CvxRect;

class CvxFramesCollectionTest : public testing_support::GraphicsFixture {
protected:
  // The two sizes are chosen for the sums below: 100 x 40 leaves a remainder with 30-pixel tiles,
  // while 64 x 16 divides evenly into four tiles of 16.
  std::shared_ptr<CvxGraphic> sheet = CvxGraphic::fromRectangle(100, 40, 0xFFFFFFFFu);
  std::shared_ptr<CvxGraphic> wide = CvxGraphic::fromRectangle(64, 16, 0xFFFFFFFFu);
};

TEST_F(CvxFramesCollectionTest, TilesAreCutRowByRowWithoutPartialTiles) {
  struct Case {
    double tileWidth, tileHeight, spacingX, spacingY;
    int32_t cols, rows;
    double secondX, secondRowY;
  };
  const Case cases[] = {
      {30, 20, 0, 0, 3, 2, 30, 20},   // the right-hand 10 pixels are not cut
      {30, 20, 5, 0, 3, 2, 35, 20},   // (100 + 5) / 35 columns
      {30, 15, 5, 10, 3, 2, 35, 25},  // (40 + 10) / 25 rows
      {100, 40, 0, 0, 1, 1, 0, 0},
  };
  // The counts are (size + spacing) / (tile + spacing), cut to whole numbers, because the last
  // tile needs no spacing after it. Without the added spacing, 100 / 35 would give 2 columns
  // instead of 3.
  for (const Case& c : cases) {
    auto tiles = CvxTileFrames::fromGraphic(sheet, CvxPoint::get(c.tileWidth, c.tileHeight), nullptr,
                                            CvxPoint::get(c.spacingX, c.spacingY));
    SCOPED_TRACE(testing::Message() << c.tileWidth << "x" << c.tileHeight << " spacing " << c.spacingX);
    EXPECT_EQ(tiles->numCols, c.cols);
    EXPECT_EQ(tiles->numRows, c.rows);
    ASSERT_EQ(tiles->frames->length(), c.cols * c.rows);
    // The case of one tile has neither a second column nor a second row to look at.
    if (c.cols > 1) {
      EXPECT_EQ((*tiles->frames)[1]->frame->x, c.secondX);
    }
    if (c.rows > 1) {
      // Frames are stored row by row, so the index numCols is the first tile of the second row.
      EXPECT_EQ((*tiles->frames)[c.cols]->frame->y, c.secondRowY);
    }
    EXPECT_EQ((*tiles->frames)[0]->sourceSize->x, c.tileWidth);
  }
}

TEST_F(CvxFramesCollectionTest, TheSameGeometryFindsTheSameCollection) {
  auto first = CvxTileFrames::fromGraphic(wide, CvxPoint::get(16, 16));
  EXPECT_EQ(CvxTileFrames::fromGraphic(wide, CvxPoint::get(16, 16)), first);
  // Each side may differ by less than 1e-7, so 1e-8 still matches while 1e-6 below does not.
  EXPECT_EQ(CvxTileFrames::fromGraphic(wide, CvxPoint::get(16, 16 + 1e-8)), first);  // within 1e-7
  EXPECT_NE(CvxTileFrames::fromGraphic(wide, CvxPoint::get(16, 17)), first);
  EXPECT_NE(CvxTileFrames::fromGraphic(wide, CvxPoint::get(16, 16 + 1e-6)), first);
}

TEST_F(CvxFramesCollectionTest, AFractionalTileSizeIsStoredWholeAndNotFoundAgain) {
  auto first = CvxTileFrames::fromGraphic(wide, CvxPoint::get(15.7, 16));
  // The size is cut to 15, which gives 64 / 15 = 4 columns. The next request compares 15.7 with
  // the stored 15 and finds no match.
  EXPECT_EQ(first->tileSize->x, 15);
  EXPECT_EQ(first->numCols, 4);
  EXPECT_NE(CvxTileFrames::fromGraphic(wide, CvxPoint::get(15.7, 16)), first);
}

TEST_F(CvxFramesCollectionTest, ATileHeightOfZeroGivesOneRowOfEmptyFrames) {
  auto tiles = CvxTileFrames::fromGraphic(wide, CvxPoint::get(16, 0));
  // A height of 0 would otherwise be a divisor; it counts as one row, while the width still gives
  // 64 / 16 = 4 columns.
  EXPECT_EQ(tiles->numRows, 1);
  ASSERT_EQ(tiles->frames->length(), 4);
  EXPECT_EQ((*tiles->frames)[0]->frame->height, 0);
}

TEST_F(CvxFramesCollectionTest, RegionsAreWidenedAndClampedIntoTheGraphic) {
  auto region = CvxRect::get(10, 0, 0, 16);
  auto tiles = CvxTileFrames::fromGraphic(wide, CvxPoint::get(27, 16), region);
  // The collection keeps the caller's rectangle itself, so the widening to 64 - 10 = 54 shows in
  // the argument as well.
  EXPECT_EQ(tiles->region, region);
  EXPECT_EQ(region->width, 54);  // reaches the right edge
  EXPECT_EQ(tiles->numCols, 2);

  auto past = CvxTileFrames::fromGraphic(wide, CvxPoint::get(16, 16), CvxRect::get(40, 0, 48, 16));
  // Tiles are counted over the region as asked, 48 / 16 = 3, and start at 40, 56 and 72. Only 64 -
  // 56 = 8 pixels remain for the second, and the third is moved back to the edge with no width.
  ASSERT_EQ(past->frames->length(), 3);
  EXPECT_EQ((*past->frames)[1]->frame->width, 8);  // cut short at the edge
  EXPECT_EQ((*past->frames)[1]->sourceSize->x, 8);
  EXPECT_EQ((*past->frames)[2]->frame->width, 0);  // wholly beyond it
  EXPECT_EQ((*past->frames)[2]->frame->x, 64);
}

TEST_F(CvxFramesCollectionTest, ImageCollectionsAreFoundWithinTheTolerance) {
  auto first = CvxImageFrame::fromGraphic(sheet, CvxRect::get(1, 2, 10, 10));
  EXPECT_EQ(CvxImageFrame::fromGraphic(sheet, CvxRect::get(1 + 1e-8, 2, 10, 10)), first);
  EXPECT_NE(CvxImageFrame::fromGraphic(sheet, CvxRect::get(1 + 1e-6, 2, 10, 10)), first);
  EXPECT_EQ(CvxImageFrame::fromGraphic(nullptr), nullptr);
  // Stored clamped, so a region larger than the graphic is never found again.
  auto large = CvxImageFrame::fromGraphic(sheet, CvxRect::get(0, 0, 200, 40));
  EXPECT_NE(CvxImageFrame::fromGraphic(sheet, CvxRect::get(0, 0, 200, 40)), large);
  // A width of 0 is compared before it is widened.
  auto open = CvxImageFrame::fromGraphic(sheet, CvxRect::get(10, 0, 0, 40));
  EXPECT_EQ(open->get_frame()->frame->width, 90);
  EXPECT_NE(CvxImageFrame::fromGraphic(sheet, CvxRect::get(10, 0, 0, 40)), open);
}

TEST_F(CvxFramesCollectionTest, APushedFrameOfAKnownNameGivesTheStoredOne) {
  auto collection = runtime::make<CvxFramesCollection>(sheet);
  auto first = collection->addSpriteSheetFrame(CvxRect::get(0, 0, 10, 10));
  first->name = "a";
  (*collection->framesHash)["a"] = first;
  auto second = runtime::make<CvxFrame>(sheet);
  second->name = "a";
  second->set_frame(CvxRect::get(0, 0, 5, 5));
  EXPECT_EQ(collection->pushFrame(second), first);
  EXPECT_EQ(collection->frames->length(), 1);
  // The collection did not take this frame, so destroying the collection would not reach it.
  second->destroy();
  collection->destroy();
}

TEST_F(CvxFramesCollectionTest, ADestroyedTileCollectionIsPassedOver) {
  auto first = CvxTileFrames::fromGraphic(wide, CvxPoint::get(16, 16));
  first->destroy();
  EXPECT_FALSE(first->equals(CvxPoint::get(16, 16)));
  // The counts outlive destroy, so they do not tell whether a collection is still usable; equals
  // does, by refusing even its own geometry.
  EXPECT_EQ(first->numCols, 4);
  auto again = CvxTileFrames::fromGraphic(wide, CvxPoint::get(16, 16));
  EXPECT_NE(again, first);
}

} // namespace
