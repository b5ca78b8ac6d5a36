/*
 * Checks the geometry of a single frame: its cached matrices, texture coordinates, clipping,
 * copying and painting, and the return of its pooled objects. Most tests build a frame through
 * frameOf, which fills in region, offset and source size before caching the matrices, and then
 * compare against values worked out by hand. Painting tests read pixels from a traced bitmap,
 * whose colours give the x and y they came from. Frames turned by 90 or -90 are stored sideways,
 * so their stored width is their shown height.
 */
#include "corvexa/graphics/frames/CvxFrame.h"

#include <gtest/gtest.h>

#include <array>

#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/support/GraphicsFixture.h"
#include "runtime/Make.h"

namespace {

using corvexa::graphics::CvxGraphic;
using corvexa::graphics::frames::CvxFrame;
using corvexa::graphics::frames::CvxFrameAngle;
using corvexa::graphics::frames::CvxFrameType;
using corvexa::math::CvxMatrix;
using corvexa::math::CvxPoint;
using corvexa::math::CvxRect;
using Matrix6 = CvxFrame::Matrix6;

// Owns the 100 x 50 graphic and the frames of a test. A frame obtained by other means than
// frameOf, such as from clipTo, has to be pushed to made if it is to be destroyed at the end.
class CvxFrameTest : public testing_support::GraphicsFixture {
protected:
  CvxFrame::Ptr frameOf(int32_t angle, double x, double y, double w, double h, double offsetX = 0,
                        double offsetY = 0) {
    auto frame = runtime::make<CvxFrame>(graphic, angle);
    frame->set_frame(CvxRect::get(x, y, w, h));
    frame->offset->set(offsetX, offsetY);
    // A turned frame shows its sides swapped: a stored 30 x 40 region has a source size of 40 x
    // 30.
    frame->sourceSize->set(angle == 0 ? w : h, angle == 0 ? h : w);
    // The matrices are worked out from the fields set above, so this comes last; a later change to
    // the region or offset would not show in them.
    frame->cacheFrameMatrix();
    made.push_back(frame);
    return frame;
  }
  // The order a, b, c, d, tx, ty is the one the expected values below are written in.
  static Matrix6 valuesOf(const CvxMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
  ~CvxFrameTest() override {
    for (auto& frame : made) frame->destroy();
  }

  std::shared_ptr<CvxGraphic> graphic = CvxGraphic::fromBitmapData(tracedBitmap(100, 50));
  std::vector<CvxFrame::Ptr> made;
};

TEST_F(CvxFrameTest, CachedMatricesForEachTurn) {
  struct Case {
    int32_t angle;
    double offsetX, offsetY;
    Matrix6 blit, tile;
  };
  // For the region (10, 20, 30, 40) the unturned blit translation is offset minus position: 5 - 10
  // = -5 and 6 - 20 = -14. At 90 degrees it is the bottom edge 20 + 40 = 60 and -10, at -90
  // degrees it is -20 and the right edge 10 + 30 = 40. The tile matrices leave the position out,
  // which gives 40 and 30 instead. Offsets are added last, as 60 + 3 = 63 shows.
  const Case cases[] = {
      {0, 5, 6, {1, 0, 0, 1, -5, -14}, {1, 0, 0, 1, 5, 6}},
      {90, 0, 0, {0, 1, -1, 0, 60, -10}, {0, 1, -1, 0, 40, 0}},
      {-90, 0, 0, {0, -1, 1, 0, -20, 40}, {0, -1, 1, 0, 0, 30}},
      {90, 3, 4, {0, 1, -1, 0, 63, -6}, {0, 1, -1, 0, 43, 4}},
  };
  for (const Case& c : cases) {
    auto frame = frameOf(c.angle, 10, 20, 30, 40, c.offsetX, c.offsetY);
    ASSERT_TRUE(frame->blitMatrix && frame->tileMatrix);
    for (int i = 0; i < 6; i++) {
      EXPECT_EQ((*frame->blitMatrix)[i], c.blit[i]) << "angle " << c.angle << " blit value " << i;
      EXPECT_EQ((*frame->tileMatrix)[i], c.tile[i]) << "angle " << c.angle << " tile value " << i;
    }
  }
}

TEST_F(CvxFrameTest, TheTurnedBlitMatrixMapsTheRegionIntoItsBox) {
  auto frame = frameOf(90, 10, 20, 30, 40);
  CvxMatrix m;
  corvexa::graphics::frames::copyMatrix6(m, *frame->blitMatrix);
  // With x' = 60 - y and y' = x - 10, the top left corner (10, 20) lands at (40, 0) and the bottom
  // right corner (40, 60) at (0, 30), so the region fills the 40 x 30 box exactly.
  auto corner = m.transformPoint(lumo::geom::Point(10, 20));
  EXPECT_EQ(corner.x, 40);
  EXPECT_EQ(corner.y, 0);
  corner = m.transformPoint(lumo::geom::Point(40, 60));
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 30);
}

TEST_F(CvxFrameTest, BlitModeCachesNoTileMatrixAndPreparesTheIdentity) {
  useTileMode(false);
  auto frame = frameOf(90, 10, 20, 30, 40);
  EXPECT_FALSE(frame->tileMatrix.has_value());
  CvxMatrix m;
  // Starting from values that are not the identity shows that prepareMatrix overwrites the matrix,
  // even with a turn and both flips asked for.
  m.setTo(2, 3, 4, 5, 6, 7);
  frame->prepareMatrix(m, 90, true, true);
  EXPECT_EQ(valuesOf(m), (Matrix6{1, 0, 0, 1, 0, 0}));
}

TEST_F(CvxFrameTest, PreparedFlipsTranslateByTheWholeSourceSize) {
  auto frame = frameOf(0, 0, 0, 32, 16);
  CvxMatrix m;
  frame->prepareMatrix(m, 0, true, false);
  EXPECT_EQ(valuesOf(m), (Matrix6{-1, 0, 0, 1, 32, 0}));
  // The translation is cut to a whole number, so 32.7 still gives 32.
  frame->sourceSize->set(32.7, 16);
  frame->prepareMatrix(m, 0, true, true);
  EXPECT_EQ(valuesOf(m), (Matrix6{-1, 0, 0, -1, 32, 16}));
  frame->flipX = true;  // a stored mirror cancels the asked one
  frame->prepareMatrix(m, 0, true, false);
  EXPECT_EQ(valuesOf(m), (Matrix6{1, 0, 0, 1, 0, 0}));
}

TEST_F(CvxFrameTest, TextureCoordinatesAreEdgesOverTheGraphicSize) {
  auto frame = frameOf(0, 10, 10, 30, 20);
  // The uv rectangle holds edges, not sizes: width is the right edge (10 + 30) / 100 = 0.4 and
  // height the bottom edge (10 + 20) / 50 = 0.6.
  EXPECT_DOUBLE_EQ(frame->uv->x, 0.1);
  EXPECT_DOUBLE_EQ(frame->uv->y, 0.2);
  EXPECT_DOUBLE_EQ(frame->uv->width, 0.4);
  EXPECT_DOUBLE_EQ(frame->uv->height, 0.6);
}

TEST_F(CvxFrameTest, ClipToAnUnturnedFrameLeavesTheArgumentAsItWas) {
  auto frame = frameOf(0, 0, 0, 32, 32);
  auto clip = CvxRect::get(8, 8, 100, 100);
  auto clipped = frame->clipTo(clip);
  made.push_back(clipped);
  EXPECT_EQ(clipped->type, CvxFrameType::NORMAL);
  EXPECT_EQ(clipped->frame->x, 8);
  EXPECT_EQ(clipped->frame->y, 8);
  // Of the 100 asked for, 32 - 8 = 24 pixels lie inside the frame. The cut is moved into the
  // offset while the source size stays 32, so the part keeps its place.
  EXPECT_EQ(clipped->frame->width, 24);
  EXPECT_EQ(clipped->frame->height, 24);
  EXPECT_EQ(clipped->offset->x, 8);
  EXPECT_EQ(clipped->offset->y, 8);
  EXPECT_EQ(clipped->sourceSize->x, 32);
  EXPECT_EQ(clip->x, 8);
  EXPECT_EQ(clip->width, 100);
}

TEST_F(CvxFrameTest, ClipToATurnedFrameTakesTheMatchingStoredPart) {
  auto frame = frameOf(90, 10, 20, 30, 40);
  // The clip is given in shown coordinates, where the box is 40 x 30 and x' = 60 - y. Shown
  // columns 0 to 20 are therefore stored rows 40 to 60, with the full stored width of 30.
  auto clipped = frame->clipTo(CvxRect::get(0, 0, 20, 30));
  made.push_back(clipped);
  EXPECT_EQ(clipped->frame->x, 10);
  EXPECT_EQ(clipped->frame->y, 40);
  EXPECT_EQ(clipped->frame->width, 30);
  EXPECT_EQ(clipped->frame->height, 20);
  EXPECT_EQ(clipped->angle, 90);
}

TEST_F(CvxFrameTest, ClipOutsideGivesABlankFrameAndABlankFrameClipsToBlank) {
  auto frame = frameOf(0, 0, 0, 32, 32);
  auto outside = frame->clipTo(CvxRect::get(40, 0, 10, 10));
  made.push_back(outside);
  EXPECT_EQ(outside->type, CvxFrameType::BLANK);
  EXPECT_EQ(outside->frame->width, 0);
  EXPECT_EQ(outside->offset->x, 0);
  auto touching = frame->clipTo(CvxRect::get(32, 0, 10, 10));  // along the edge only
  made.push_back(touching);
  EXPECT_EQ(touching->type, CvxFrameType::BLANK);

  // Clipping a frame that is already blank gives one without any region, unlike the first blank
  // result, which has a region of width 0.
  auto blank = outside->clipTo(CvxRect::get(0, 0, 10, 10));
  made.push_back(blank);
  EXPECT_EQ(blank->type, CvxFrameType::BLANK);
  EXPECT_EQ(blank->frame, nullptr);
}

TEST_F(CvxFrameTest, CopyToFillsTheTargetInPlace) {
  auto frame = frameOf(0, 10, 20, 30, 40, 1, 2);
  frame->name = "walk";
  // The target starts with another angle, size and offset, so each value checked below must have
  // been overwritten.
  auto target = frameOf(90, 0, 0, 5, 5);
  auto oldRect = target->frame;
  EXPECT_EQ(frame->copyTo(target), target);
  EXPECT_EQ(target->frame, oldRect);  // went back to the pool and straight out again
  EXPECT_NE(target->frame, frame->frame);
  EXPECT_EQ(target->frame->width, 30);
  EXPECT_EQ(target->angle, 0);
  EXPECT_EQ(target->offset->y, 2);
  EXPECT_EQ(target->name, "walk");
  EXPECT_EQ(*target->blitMatrix, *frame->blitMatrix);
}

TEST_F(CvxFrameTest, PaintCopiesTheRegionToItsPlaceInTheSourceBox) {
  auto frame = frameOf(0, 10, 20, 4, 3, 1, 2);
  frame->sourceSize->set(6, 6);
  auto painted = frame->paint();
  ASSERT_EQ(painted->get_width(), 6);
  ASSERT_EQ(painted->get_height(), 6);
  EXPECT_EQ(painted->getPixel32(0, 0), 0u);
  // The offset (1, 2) is where the region's first pixel (10, 20) lands. Pixel (4, 4) is 3 right
  // and 2 down from there, hence (13, 22).
  EXPECT_EQ(painted->getPixel32(1, 2), 0xFF000000u | (10 << 8) | 20);
  EXPECT_EQ(painted->getPixel32(4, 4), 0xFF000000u | (13 << 8) | 22);

  auto wrongSize = runtime::make<lumo::display::BitmapData>(3, 3);
  // A 3 x 3 bitmap does not match the 6 x 6 source box, so paint returns a new one.
  auto repainted = frame->paint(wrongSize, nullptr, false, true);
  EXPECT_NE(repainted, wrongSize);
  EXPECT_EQ(wrongSize->get_width(), 0);  // disposed
  EXPECT_EQ(repainted->get_width(), 6);
}

TEST_F(CvxFrameTest, PaintOfATurnedFrameDrawsItUpright) {
  auto frame = frameOf(90, 10, 20, 3, 2);  // stored 3 × 2, shown 2 × 3
  auto painted = frame->paint();
  ASSERT_EQ(painted->get_width(), 2);
  ASSERT_EQ(painted->get_height(), 3);
  // Turned by +90: stored (x, y) shows at (h - 1 - (y - 20), x - 10).
  EXPECT_EQ(painted->getPixel32(1, 0), 0xFF000000u | (10 << 8) | 20);
  // Stored (12, 21) shows at (2 - 1 - 1, 12 - 10) = (0, 2).
  EXPECT_EQ(painted->getPixel32(0, 2), 0xFF000000u | (12 << 8) | 21);
}

TEST_F(CvxFrameTest, PaintFlippedMirrorsTheRegion) {
  auto frame = frameOf(0, 10, 20, 3, 2);
  auto painted = frame->paintRotatedAndFlipped(nullptr, nullptr, 0, true, false);
  ASSERT_EQ(painted->get_width(), 3);
  // Across a width of 3 the first stored column moves to x = 2 and the last, x = 12, to x = 0;
  // rows stay as they are.
  EXPECT_EQ(painted->getPixel32(2, 0), 0xFF000000u | (10 << 8) | 20);
  EXPECT_EQ(painted->getPixel32(0, 1), 0xFF000000u | (12 << 8) | 21);
}

TEST_F(CvxFrameTest, ABlankFramePaintsAClearedBitmapOfItsSize) {
  auto frame = frameOf(0, 0, 0, 4, 4);
  frame->type = CvxFrameType::BLANK;
  // The bitmap starts out white, so a pixel of 0 proves that it was cleared and not merely handed
  // back.
  auto full = runtime::make<lumo::display::BitmapData>(4, 4, true, 0xFFFFFFFFu);
  EXPECT_EQ(frame->paint(full), full);
  EXPECT_EQ(full->getPixel32(3, 3), 0u);
}

TEST_F(CvxFrameTest, DestroyPutsItsPooledObjectsBack) {
  auto frame = frameOf(0, 0, 0, 4, 4);
  auto rect = frame->frame;
  auto uv = frame->uv;
  auto size = frame->sourceSize;
  frame->destroy();
  EXPECT_TRUE(rect->_inPool);
  EXPECT_TRUE(uv->_inPool);
  EXPECT_TRUE(size->_inPool);
  EXPECT_EQ(frame->frame, nullptr);
  EXPECT_FALSE(frame->blitMatrix.has_value());
  const auto pooled = CvxRect::_pool()->_count;
  // A second destroy must not put anything into the pool again, or one rectangle could be handed
  // out twice. The fixture relies on this too, as it destroys the frame once more.
  frame->destroy();
  EXPECT_EQ(CvxRect::_pool()->_count, pooled);
}

} // namespace
