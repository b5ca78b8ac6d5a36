/*
 * Checks what a camera makes of frames, pixels, fills and flashes in its two modes. In tile mode,
 * drawPixels and copyPixels only append quads to a batch, and the tests read its regions, matrices
 * and colours back as flat number lists; nothing reaches the canvas before render. In blit mode
 * the same calls paint at once into a buffer that a bitmap shows, and the tests read single
 * pixels. There the order matters: the mode and the screen scale are set before the camera is
 * made, and the tests that zoom call checkResize before they draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxFrame.h"
#include "corvexa/graphics/frames/CvxImageFrame.h"
#include "corvexa/graphics/tile/CvxDrawQuadsItem.h"
#include "corvexa/support/GraphicsFixture.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxCamera;
using corvexa::CvxG;
using corvexa::graphics::CvxGraphic;
using corvexa::graphics::frames::CvxFrame;
using corvexa::graphics::frames::CvxImageFrame;
using corvexa::graphics::tile::CvxDrawQuadsItem;
using lumo::display::BitmapData;
using lumo::geom::ColorTransform;
using lumo::geom::Matrix;
using lumo::geom::Point;
using lumo::geom::Rectangle;
using runtime::make;
using Values = std::vector<double>;

std::shared_ptr<BitmapData> solid(int32_t width, int32_t height, uint32_t color) {
  return make<BitmapData>(width, height, true, color);
}

// Empties the shared free list around each test, so that a camera here starts with no batch from
// another test. The blit tests inherit this and only change the mode.
class CvxCameraDrawingTest : public testing_support::GraphicsFixture {
protected:
  CvxCameraDrawingTest() { CvxCamera::_storageTilesHead = nullptr; }
  ~CvxCameraDrawingTest() override { CvxCamera::_storageTilesHead = nullptr; }

  // The frame of a whole w × h graphic of one colour, with its region offset inside its source box.
  std::shared_ptr<CvxFrame> frameOf(int32_t width, int32_t height, uint32_t color = 0xFFFF0000u) {
    auto graphic = CvxGraphic::fromBitmapData(solid(width, height, color), true);
    // Held until the test ends, so the graphic outlives the frame's use of it.
    graphics.push_back(graphic);
    return CvxImageFrame::fromGraphic(graphic)->get_frame();
  }
  // For a camera that has drawn: the head is followed without a look for null. The oldest batch
  // being also the newest quad batch, with nothing after it, means there is exactly one.
  std::shared_ptr<CvxDrawQuadsItem> onlyBatch(const CvxCamera& camera) {
    EXPECT_EQ(camera._headOfDrawStack, camera._headTiles);
    EXPECT_EQ(camera._headTiles->next, nullptr);
    return camera._headTiles;
  }

  std::vector<std::shared_ptr<CvxGraphic>> graphics;
};

// The batch's quads as plain numbers: regions, matrices, alphas, colour multipliers and offsets.
Values regions(const CvxDrawQuadsItem& batch) {
  // Four numbers a quad; the lists of all quads follow one another in draw order.
  Values v;
  for (const auto& q : batch.quads) v.insert(v.end(), {q.x, q.y, q.width, q.height});
  return v;
}
Values matrices(const CvxDrawQuadsItem& batch) {
  // Six numbers a quad: the four of the linear part, then the shift.
  Values v;
  for (const auto& q : batch.quads) v.insert(v.end(), {q.matrix.a, q.matrix.b, q.matrix.c, q.matrix.d, q.matrix.tx, q.matrix.ty});
  return v;
}
Values alphas(const CvxDrawQuadsItem& batch) {
  Values v;
  for (const auto& q : batch.quads) v.push_back(q.alpha);
  return v;
}
Values colours(const CvxDrawQuadsItem& batch) {
  // Seven numbers a quad: three multipliers, then four offsets. The alpha multiplier is left to
  // `alphas`, so a neutral quad reads 1, 1, 1, 0, 0, 0, 0.
  Values v;
  for (const auto& q : batch.quads)
    v.insert(v.end(), {q.multiplier[0], q.multiplier[1], q.multiplier[2], q.offset[0], q.offset[1], q.offset[2], q.offset[3]});
  return v;
}

// A shader whose program differs from the default one by its text. The source is set before the
// base's init, which therefore already finds it.
class OwnTextShader : public corvexa::graphics::tile::CvxGraphicsShader {
public:
  void init() {
    glFragmentSource = "void main(void) { gl_FragColor = vec4(1.0); }";
    CvxGraphicsShader::init();
  }
};

// Tile mode.

TEST_F(CvxCameraDrawingTest, AQuadCarriesRegionMatrixAndAlpha) {
  auto camera = make<CvxCamera>(0, 0, 100, 100);
  auto frame = frameOf(8, 4);
  // Six different values, so that two swapped fields cannot go unnoticed.
  Matrix matrix(2, 0.5, -0.5, 3, 10, 20);
  auto fade = make<ColorTransform>(1, 1, 1, 0.25);
  camera->drawPixels(frame, nullptr, matrix, fade);
  camera->drawPixels(frame, nullptr, Matrix());
  auto batch = onlyBatch(*camera);  // alpha alone does not split a batch
  EXPECT_EQ(batch->graphics, frame->get_parent());
  EXPECT_FALSE(batch->colored);
  EXPECT_EQ(regions(*batch), (Values{0, 0, 8, 4, 0, 0, 8, 4}));
  EXPECT_EQ(matrices(*batch), (Values{2, 0.5, -0.5, 3, 10, 20, 1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(alphas(*batch), (Values{0.25, 1}));
  EXPECT_EQ(colours(*batch), (Values{1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}));
  // Both quads come from one graphic and follow each other, so they share a run.
  ASSERT_EQ(batch->runs.size(), 1u);
  EXPECT_EQ(batch->runs[0].count, 2u);
}

TEST_F(CvxCameraDrawingTest, AColouredBatchCarriesEachQuadsColour) {
  auto camera = make<CvxCamera>(0, 0, 100, 100);
  auto frame = frameOf(4, 4);
  // The first three multipliers make the batch coloured; the fourth, 0.75, travels as the quad's
  // alpha and is not among the colours.
  auto tint = make<ColorTransform>(0.5, 0.25, 1, 0.75);
  camera->drawPixels(frame, nullptr, Matrix(), tint);
  auto batch = onlyBatch(*camera);
  EXPECT_TRUE(batch->colored);
  EXPECT_FALSE(batch->hasColorOffsets);
  // A quad without a colour transform in a coloured batch is neutral.
  batch->addQuad(*frame, Matrix(), nullptr);
  EXPECT_EQ(colours(*batch), (Values{0.5, 0.25, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(alphas(*batch), (Values{0.75, 1}));

  // Four multipliers, then four offsets: only the alpha offset, 10, is not neutral. The batch
  // needs offsets but no multipliers, which makes its key differ from the tinted one's.
  auto offsets = make<ColorTransform>(1, 1, 1, 1, 0, 0, 0, 10);
  camera->drawPixels(frame, nullptr, Matrix(), offsets);
  ASSERT_NE(camera->_headTiles, batch);
  EXPECT_FALSE(camera->_headTiles->colored);
  EXPECT_TRUE(camera->_headTiles->hasColorOffsets);
  EXPECT_EQ(colours(*camera->_headTiles), (Values{1, 1, 1, 0, 0, 0, 10}));
}

TEST_F(CvxCameraDrawingTest, ACopyInTileModeIsAQuadAtThePointPlusTheFramesOffset) {
  auto camera = make<CvxCamera>(0, 0, 100, 100);
  auto frame = frameOf(4, 4);
  frame->offset->set(3, 5);
  // The 1 x 1 pixels and source rectangle have no effect here: the quad shows the frame's whole 4
  // x 4 region. It lands at 10 + 3 and 20 + 5, and the last argument becomes the batch's
  // smoothing.
  camera->copyPixels(frame, solid(1, 1, 0), Rectangle(0, 0, 1, 1), Point(10, 20), nullptr, std::nullopt, true);
  auto batch = onlyBatch(*camera);
  EXPECT_TRUE(batch->antialiasing);
  EXPECT_EQ(matrices(*batch), (Values{1, 0, 0, 1, 13, 25}));
  EXPECT_EQ(regions(*batch), (Values{0, 0, 4, 4}));
}

TEST_F(CvxCameraDrawingTest, FramesOfGraphicsTakingTurnsAreOneBatchOfRuns) {
  auto camera = make<CvxCamera>(0, 0, 100, 100);
  auto a = frameOf(4, 4);
  auto b = frameOf(2, 2);
  // Quads 0 and 1 come from a, 2 from b, 3 from a and 4 from b. Only neighbours join, so the runs,
  // as sheet, first quad and count, are {0, 0, 2}, {1, 2, 1}, {0, 3, 1} and {1, 4, 1}.
  for (const auto& frame : {a, a, b, a, b}) camera->drawPixels(frame, nullptr, Matrix());
  auto batch = onlyBatch(*camera);
  EXPECT_EQ(batch->sheets, (std::vector<std::shared_ptr<CvxGraphic>>{a->get_parent(), b->get_parent()}));
  std::vector<std::vector<uint32_t>> runs;
  for (const auto& run : batch->runs) runs.push_back({run.bitmap, run.first, run.count});
  EXPECT_EQ(runs, (std::vector<std::vector<uint32_t>>{{0, 0, 2}, {1, 2, 1}, {0, 3, 1}, {1, 4, 1}}));
  corvexa::graphics::tile::CvxDrawBaseItem::drawCalls = 0;
  camera->render();
  // Four runs over two bitmaps still count as one draw call, which is the gain of letting a batch
  // hold several graphics.
  EXPECT_EQ(corvexa::graphics::tile::CvxDrawBaseItem::drawCalls, 1);
  const auto& commands = camera->canvas->get_graphics()->_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& drawn = std::get<render::QuadBatch>(commands[0].data);
  EXPECT_EQ(drawn.quads.size(), 5u);
  ASSERT_EQ(drawn.bitmaps.size(), 2u);
  EXPECT_EQ(drawn.bitmaps[1], b->get_parent()->get_bitmap());
  EXPECT_EQ(drawn.runs.size(), 4u);
}

TEST_F(CvxCameraDrawingTest, AGraphicWithAnotherShaderProgramStartsABatch) {
  auto camera = make<CvxCamera>(0, 0, 100, 100);
  auto a = frameOf(4, 4);
  auto b = frameOf(4, 4);
  auto own = make<corvexa::graphics::tile::CvxGraphicsShader>();
  b->get_parent()->shader = own;  // the same texts: one program
  camera->drawPixels(a, nullptr, Matrix());
  camera->drawPixels(b, nullptr, Matrix());
  EXPECT_EQ(onlyBatch(*camera)->sheets.size(), 2u);

  auto other = make<CvxCamera>(0, 0, 100, 100);
  b->get_parent()->shader = make<OwnTextShader>();
  other->drawPixels(a, nullptr, Matrix());
  other->drawPixels(b, nullptr, Matrix());
  other->drawPixels(a, nullptr, Matrix());
  // Stops the test if there is one batch only, since the next line follows two links.
  ASSERT_NE(other->_headOfDrawStack, other->_headTiles);
  EXPECT_EQ(other->_headOfDrawStack->next->next, other->_headTiles.get());  // A, B, A: three
}

// Blit mode.

class CvxCameraBlitTest : public CvxCameraDrawingTest {
protected:
  // Runs before the test body, so cameras made there get a buffer and no canvas.
  CvxCameraBlitTest() { useTileMode(false); }
};

TEST_F(CvxCameraBlitTest, ABlitCameraPaintsIntoABufferShownByABitmap) {
  // Set before the camera exists, because its bitmap takes over the scale when it is made.
  CvxG::scaleMode->scale->set(0.5, 0.5);
  auto camera = make<CvxCamera>(0, 0, 200, 100);
  EXPECT_TRUE(camera->pixelPerfectRender);
  EXPECT_EQ(camera->canvas, nullptr);
  ASSERT_NE(camera->buffer, nullptr);
  EXPECT_EQ(camera->buffer->get_width(), 200);
  EXPECT_EQ(camera->buffer->get_height(), 100);
  EXPECT_EQ(camera->buffer->getPixel32(0, 0), 0u);
  EXPECT_EQ(camera->_fill->get_width(), 200);
  EXPECT_EQ(camera->screen->get_pixels(), camera->buffer);
  EXPECT_EQ(camera->_flashBitmap->get_bitmapData(), camera->buffer);
  EXPECT_EQ(camera->_scrollRect->getChildAt(0), camera->_flashBitmap);
  EXPECT_EQ(camera->_flashBitmap->get_scaleX(), 0.5);
  EXPECT_FALSE(camera->_useBlitMatrix);
  // Red 0x00 becomes the multiplier 0 and blue 0x80 becomes 128 / 255. The tint sits on the
  // bitmap, so the buffer's own pixels need no repainting.
  camera->set_color(0xFF00FF80u);
  EXPECT_EQ(camera->_flashBitmap->get_transform()->get_colorTransform()->redMultiplier, 0);
  EXPECT_EQ(camera->_flashBitmap->get_transform()->get_colorTransform()->blueMultiplier, 128 / 255.0);
}

TEST_F(CvxCameraBlitTest, BelowTheInitialZoomDrawingGoesThroughTheBlitMatrix) {
  // Different scales for the two axes, so that a mix-up of x and y would show.
  CvxG::scaleMode->scale->set(0.5, 0.25);
  auto camera = make<CvxCamera>(0, 0, 100, 100);
  camera->set_zoom(0.5);
  EXPECT_TRUE(camera->_useBlitMatrix);
  // At zoom 0.5 a camera 100 wide shows 100 / 0.5 = 200. The extra 100 is split between both
  // sides, so the view starts at -50.
  EXPECT_EQ(camera->viewOffsetX, -50);
  EXPECT_EQ(camera->viewWidth, 200);
  EXPECT_EQ(camera->_flashBitmap->get_scaleX(), 0.5);
  EXPECT_EQ(camera->_flashBitmap->get_scaleY(), 0.25);
  camera->checkResize();
  const Matrix& blit = *camera->_blitMatrix;
  EXPECT_EQ(blit.a, 0.5);
  EXPECT_EQ(blit.tx, 25);  // (0 + 50) × 0.5
  // The whole pixels, through the matrix; the source rectangle does not cut them.
  camera->copyPixels(nullptr, solid(4, 4, 0xFF0000FFu), Rectangle(0, 0, 1, 1), Point(10, 10));
  // (10 + 50) × 0.5 = 30, and 4 pixels shrink to 2: pixels 30 and 31 are painted, 29 and 32 stay
  // clear. Cut to the 1 x 1 source, the picture would not reach 31.
  EXPECT_EQ(camera->buffer->getPixel32(30, 30), 0xFF0000FFu);
  EXPECT_EQ(camera->buffer->getPixel32(31, 31), 0xFF0000FFu);
  EXPECT_EQ(camera->buffer->getPixel32(32, 32), 0u);
  EXPECT_EQ(camera->buffer->getPixel32(29, 29), 0u);
}

TEST_F(CvxCameraBlitTest, AtOrAboveItCopiesCutByTheSourceAtWholePixels) {
  auto camera = make<CvxCamera>(0, 0, 100, 100);
  camera->set_zoom(2.5);
  camera->checkResize();
  EXPECT_FALSE(camera->_useBlitMatrix);
  // The view is 100 / 2.5 = 40 wide, which leaves (100 - 40) / 2 = 30 on each side.
  EXPECT_EQ(camera->viewOffsetX, 30);
  // 40.5 - 30 = 10.5 lands on pixel 10, without smearing over two columns. The 2 x 2 source cuts
  // the 4 x 4 picture, so pixel 12 stays clear.
  camera->copyPixels(nullptr, solid(4, 4, 0xFF00FF00u), Rectangle(0, 0, 2, 2), Point(40.5, 40));
  EXPECT_EQ(camera->buffer->getPixel32(10, 10), 0xFF00FF00u);
  EXPECT_EQ(camera->buffer->getPixel32(11, 11), 0xFF00FF00u);
  EXPECT_EQ(camera->buffer->getPixel32(12, 12), 0u);
}

TEST_F(CvxCameraBlitTest, AFrameWithoutPixelsLandsWhereItsPixelsWouldAtEveryZoom) {
  struct Case {
    double zoom;
    int32_t at;  // where the 3 x 3 frame at (40, 40) lands
  };
  // The view offsets are -50, 0 and 25: (40 + 50) × 0.5 = 45 through the blit matrix, then 40 - 0
  // = 40 and 40 - 25 = 15 by plain copying.
  for (const Case& c : {Case{0.5, 45}, Case{1, 40}, Case{2, 15}}) {
    auto camera = make<CvxCamera>(0, 0, 100, 100);
    camera->set_zoom(c.zoom);
    camera->checkResize();
    auto frame = frameOf(3, 3, 0xFFFF0000u);
    camera->copyPixels(nullptr, solid(3, 3, 0xFFFF0000u), Rectangle(0, 0, 3, 3), Point(40, 40));
    // A copy, since the same buffer is wiped and painted again for the comparison.
    auto withPixels = camera->buffer->clone();
    // Must replace: blending a colour of alpha 0 would leave the first picture, and the comparison
    // would then prove nothing.
    camera->fill(0, false);
    camera->copyPixels(frame, nullptr, Rectangle(0, 0, 3, 3), Point(40, 40));
    EXPECT_EQ(camera->buffer->getPixel32(c.at, c.at), 0xFFFF0000u) << c.zoom;
    EXPECT_EQ(camera->buffer->getPixel32(c.at - 1, c.at - 1), 0u) << c.zoom;
    // The whole buffer is compared, so a stray pixel anywhere counts; ASSERT stops at the first
    // one instead of reporting up to 10,000.
    for (int32_t y = 0; y < 100; y++)
      for (int32_t x = 0; x < 100; x++)
        ASSERT_EQ(camera->buffer->getPixel32(x, y), withPixels->getPixel32(x, y)) << c.zoom << ": " << x << ", " << y;
    camera->copyPixels(nullptr, nullptr, Rectangle(0, 0, 3, 3), Point(0, 0));  // neither: nothing
  }
}

TEST_F(CvxCameraBlitTest, DrawPixelsShiftsByTheViewOffset) {
  auto camera = make<CvxCamera>(0, 0, 100, 100);
  camera->set_zoom(2);
  camera->checkResize();
  // At zoom 2 the view starts at 25, so the matrix's shift of (30, 35) ends at (5, 10).
  camera->drawPixels(nullptr, solid(2, 2, 0xFF123456u), Matrix(1, 0, 0, 1, 30, 35), nullptr,
                     lumo::display::BlendMode::NORMAL);
  EXPECT_EQ(camera->buffer->getPixel32(5, 10), 0xFF123456u);
  EXPECT_EQ(camera->buffer->getPixel32(4, 10), 0u);
}

TEST_F(CvxCameraBlitTest, FillsBlendOrReplace) {
  auto camera = make<CvxCamera>(0, 0, 10, 10);
  camera->fill(0xFF0000FFu, false);
  EXPECT_EQ(camera->buffer->getPixel32(9, 9), 0xFF0000FFu);
  camera->fill(0x80FF0000u);  // over the blue
  // 0x80 is 128 of 255, so red comes to about 128 and the blue below keeps about 127. The
  // tolerance of 1 leaves room for rounding.
  uint32_t blended = camera->buffer->getPixel32(0, 0);
  EXPECT_EQ(blended >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(blended >> 16 & 0xFF), 128, 1);
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 1);
  // Replacing with alpha 0 clears the buffer, which a blend could not do.
  camera->fill(0x00000000u, false);
  EXPECT_EQ(camera->buffer->getPixel32(0, 0), 0u);
}

TEST_F(CvxCameraBlitTest, TheFlashOverlaysAlphaByteIsItsStrengthTimesItsAlpha) {
  auto camera = make<CvxCamera>(0, 0, 10, 10);
  // Strength 0x80 is 128, and 128 × 0.5 = 64 = 0x40.
  camera->_fxFlashColor = 0x80FFFFFFu;
  camera->_fxFlashAlpha = 0.5;
  camera->drawFX();
  EXPECT_EQ(camera->_fill->getPixel32(0, 0), 0x40FFFFFFu);
  camera->_fxFlashColor = 0x00FFFFFFu;  // counts as opaque
  // Strength 0 is taken as 255, and 255 × 0.5 = 127.5 is cut to 127 = 0x7F.
  camera->drawFX();
  EXPECT_EQ(camera->_fill->getPixel32(0, 0), 0x7FFFFFFFu);
}

TEST_F(CvxCameraBlitTest, CheckResizeFollowsTheCamerasSize) {
  auto camera = make<CvxCamera>(0, 0, 10, 10);
  // Keeping the old buffer alive also keeps its address taken, so the later comparison cannot meet
  // a new buffer at the same place.
  auto oldBuffer = camera->buffer;
  camera->checkResize();
  EXPECT_EQ(camera->buffer, oldBuffer);  // same size: kept
  auto oldGraphic = camera->screen->get_graphic();
  ASSERT_NE(oldGraphic, nullptr);
  camera->set_width(20);
  EXPECT_EQ(camera->buffer, oldBuffer);  // until the next check
  camera->checkResize();
  EXPECT_NE(camera->buffer, oldBuffer);
  EXPECT_EQ(camera->buffer->get_width(), 20);
  EXPECT_EQ(camera->_fill->get_width(), 20);
  EXPECT_EQ(camera->_flashRect->width, 20);
  EXPECT_EQ(camera->_flashBitmap->get_bitmapData(), camera->buffer);
  EXPECT_EQ(camera->screen->get_pixels(), camera->buffer);
  // The graphic is looked for under every key, because its own is not known here.
  for (const auto& [key, graphic] : cache->_cache) EXPECT_NE(graphic, oldGraphic) << key;  // unused: gone
}

TEST_F(CvxCameraBlitTest, DestroyLetsTheBufferGo) {
  auto camera = make<CvxCamera>(0, 0, 10, 10);
  // Both are held past destroy, which clears the camera's fields: that the fill was disposed and
  // the screen ended can only be seen from outside.
  auto fill = camera->_fill;
  auto screen = camera->screen;
  camera->destroy();
  EXPECT_EQ(camera->buffer, nullptr);
  EXPECT_EQ(camera->screen, nullptr);
  EXPECT_FALSE(screen->get_exists());
  EXPECT_EQ(fill->get_width(), 0);  // disposed
  EXPECT_NE(camera->_helperMatrix, nullptr);  // only tile mode drops the helpers
}

} // namespace
