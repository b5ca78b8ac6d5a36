/*
 * Draws sprites to recording cameras and compares the matrix, pixels or copy flag of a recorded
 * draw with values worked out by hand. The main fixture makes 20 × 10 sprites that share one
 * camera list, so a test can change the list for them together. Tile mode hands over a transform,
 * while blit mode can copy the pixels of a simple sprite instead. The last test uses a real camera
 * and reads its blit buffer.
 */
#include <gtest/gtest.h>

#include "corvexa/CvxSprite.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/support/GraphicsFixture.h"
#include "corvexa/support/RecordingCamera.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxSprite;
using runtime::make;
using testing_support::RecordingCamera;
using Matrix6 = corvexa::graphics::frames::CvxFrame::Matrix6;

Matrix6 valuesOf(const lumo::geom::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

class CvxSpriteDrawingTest : public testing_support::GraphicsFixture {
protected:
  // Runs before the base fixture is torn down, so the sprites are destroyed while the graphics
  // set-up they use still exists.
  ~CvxSpriteDrawingTest() override {
    for (auto& made : sprites) made->destroy();
  }
  // A sprite with a plain 20 × 10 graphic that draws only to camera.
  std::shared_ptr<CvxSprite> sprite(double x = 0, double y = 0) {
    auto made = make<CvxSprite>(x, y);
    made->makeGraphic(20, 10);
    made->pixelPerfectRender = false;
    made->set_cameras(cameras);
    sprites.push_back(made);
    return made;
  }
  std::shared_ptr<RecordingCamera> camera = make<RecordingCamera>();
  std::shared_ptr<corvexa::CvxCameraList> cameras =
      std::make_shared<corvexa::CvxCameraList>(corvexa::CvxCameraList{camera});
  std::vector<std::shared_ptr<CvxSprite>> sprites;
};

// The origin is the centre (10, 5), so the corner (0, 0) lies at (-10, -5) from it. A quarter turn
// maps (x, y) to (-y, x), giving (5, -10); adding the origin and the position (100, 50) gives the
// translation (115, 45).
TEST_F(CvxSpriteDrawingTest, ATurnedSpriteRotatesAboutItsOrigin) {
  auto s = sprite(100, 50);
  s->set_angle(90);
  s->draw();
  ASSERT_EQ(camera->draws.size(), 1u);
  const double k = 6.123233995736766e-17;  // the double cosine of pi / 2
  EXPECT_EQ(valuesOf(camera->draws[0].matrix), (Matrix6{k, 1, -1, k, 115, 45}));
  EXPECT_EQ(camera->draws[0].frame, s->_frame);
  EXPECT_FALSE(camera->draws[0].copied);  // tile mode always transforms
  EXPECT_FALSE(s->_angleChanged);
  EXPECT_EQ(s->_cosAngle, k);
}

// A flip mirrors inside the frame box: x becomes 20 - x, hence -1 and 20. The playing animation
// mirrors too, and two mirrors cancel. In the final case y becomes 10 - y and x becomes 2(x - 10)
// + 10 = 2x - 10.
TEST_F(CvxSpriteDrawingTest, TheSpritesFlipsAndTheAnimationsCombine) {
  auto s = sprite();
  s->flipX = true;
  s->draw();
  EXPECT_EQ(valuesOf(camera->draws.back().matrix), (Matrix6{-1, 0, 0, 1, 20, 0}));

  s->animation->add("mirrored", {0}, 30, true, true, false);
  s->animation->play(std::string("mirrored"));
  s->draw();
  EXPECT_EQ(valuesOf(camera->draws.back().matrix), (Matrix6{1, 0, 0, 1, 0, 0}));

  s->flipX = false;
  s->flipY = true;
  s->animation->play(std::nullopt);
  s->scale->set(2, 1);
  s->draw();  // flipped in its box, then scaled about the origin (10, 5)
  EXPECT_EQ(valuesOf(camera->draws.back().matrix), (Matrix6{2, 0, 0, -1, -10, 10}));
}

TEST_F(CvxSpriteDrawingTest, NothingIsHandedOverWithoutAlphaOrToAnInvisibleCamera) {
  auto hidden = make<RecordingCamera>();
  hidden->set_visible(false);
  cameras->insert(0, hidden);
  auto s = sprite(10, 10);
  s->draw();
  EXPECT_TRUE(hidden->draws.empty());
  EXPECT_EQ(camera->draws.size(), 1u);
  s->set_alpha(0);
  s->draw();
  EXPECT_EQ(camera->draws.size(), 1u);
}

TEST_F(CvxSpriteDrawingTest, TouchingTheViewsEdgeIsOffScreen) {
  ASSERT_EQ(camera->viewOffsetX, 0);
  ASSERT_EQ(camera->viewOffsetWidth, 1920);
  auto s = sprite(-20, 0);  // its right edge lies on the view's left edge
  EXPECT_FALSE(s->isOnScreen(camera));
  s->set_x(-19.5);
  EXPECT_TRUE(s->isOnScreen(camera));
  s->set_x(1920);
  EXPECT_FALSE(s->isOnScreen(camera));
  s->set_x(1919.5);
  EXPECT_TRUE(s->isOnScreen(camera));
  s->draw();
  EXPECT_EQ(camera->draws.size(), 1u);
}

// The bound is generous, so on screen here means possibly visible. At x = -24 the centre is at
// -14, and -14 + 14.14 = 0.14 reaches the view, although the turned box itself ends near -14 +
// 10.61 = -3.39.
TEST_F(CvxSpriteDrawingTest, ATurnedSpriteIsBoundedByASquareAroundItsOrigin) {
  auto s = sprite(-30, 0);
  EXPECT_FALSE(s->isOnScreen(camera));
  s->set_angle(45);  // r = 10 * sqrt(2): reaches from x = -30 + 10 - 14.14 to -5.86
  EXPECT_FALSE(s->isOnScreen(camera));
  s->set_x(-24);
  EXPECT_TRUE(s->isOnScreen(camera));
}

TEST_F(CvxSpriteDrawingTest, BlitModeCopiesASimpleSpriteToWholePixels) {
  useTileMode(false);
  auto s = sprite(10.7, 20.2);
  s->pixelPerfectRender = true;
  s->draw();
  ASSERT_EQ(camera->draws.size(), 1u);
  EXPECT_TRUE(camera->draws[0].copied);
  EXPECT_EQ(camera->draws[0].destPoint.x, 10);
  EXPECT_EQ(camera->draws[0].destPoint.y, 20);
  EXPECT_EQ(camera->draws[0].pixels, s->framePixels);

  s->set_angle(90);
  s->draw();
  EXPECT_FALSE(camera->draws.back().copied);
  // The angle is turned back so that the blend mode alone rules out the copy.
  s->set_angle(0);
  s->set_blend(lumo::display::BlendMode::ADD);
  s->draw();
  EXPECT_FALSE(camera->draws.back().copied);
}

TEST_F(CvxSpriteDrawingTest, AlphaAndTintBecomeMultipliers) {
  auto s = sprite();
  EXPECT_EQ(s->set_alpha(1.5), 1);
  EXPECT_EQ(s->set_alpha(-0.2), 0);
  s->set_alpha(0.5);
  EXPECT_TRUE(s->useColorTransform);
  EXPECT_EQ(s->colorTransform->redMultiplier, 1);
  EXPECT_EQ(s->colorTransform->alphaMultiplier, 0.5);

  s->dirty = false;
  s->set_alpha(0.5);  // unchanged: no new colour transform
  EXPECT_FALSE(s->dirty);

  s->set_alpha(1);
  s->color = 0xFF8000;
  // Assigning the color field does not rebuild the transform, so the update is called by hand. A
  // channel becomes its value over 255, so 0x80 gives 128 / 255.
  s->updateColorTransform();
  EXPECT_EQ(s->colorTransform->redMultiplier, 1);
  EXPECT_EQ(s->colorTransform->greenMultiplier, 128 / 255.0);
  EXPECT_EQ(s->colorTransform->blueMultiplier, 0);
  EXPECT_EQ(s->colorTransform->alphaMultiplier, 1);
  s->color = 0xFFFFFF;
  s->updateColorTransform();
  EXPECT_FALSE(s->useColorTransform);
  EXPECT_EQ(s->colorTransform->greenMultiplier, 1);
}

TEST_F(CvxSpriteDrawingTest, ABakedRotationIsNeverApplied) {
  auto s = sprite();
  s->bakedRotationAngle = 10;
  s->set_angle(90);
  EXPECT_FALSE(s->isSimpleRenderBlit(nullptr));  // its own pixelPerfectRender is false
  s->draw();
  EXPECT_EQ(valuesOf(camera->draws.back().matrix), (Matrix6{1, 0, 0, 1, 0, 0}));
  EXPECT_TRUE(s->_angleChanged);  // the sine and cosine were not needed
}

} // namespace

namespace {

// Through a real camera: the sprite's pixels land in the blit buffer.
class CvxSpriteOnCameraTest : public testing_support::GraphicsFixture {};

TEST_F(CvxSpriteOnCameraTest, BlitModePaintsTheFramePixelsIntoTheCameraBuffer) {
  useTileMode(false);
  auto camera = make<corvexa::CvxCamera>(0, 0, 40, 20);
  auto cameras = std::make_shared<corvexa::CvxCameraList>(corvexa::CvxCameraList{camera});
  auto s = make<CvxSprite>(5, 3);
  s->loadGraphic(tracedBitmap(8, 4));
  s->set_cameras(cameras);
  s->flipX = true;
  // flipX is written as a field after the graphic was loaded, so dirty is set to have the frame
  // pixels rebuilt with the flip before they are copied.
  s->dirty = true;
  s->draw();
  ASSERT_NE(camera->buffer, nullptr);
  // The 8 × 4 sprite covers (5, 3) to (12, 6). The traced bitmap keeps x in the green byte and y
  // in the blue one, so mirroring puts source column 7 at the left edge.
  EXPECT_EQ(camera->buffer->getPixel32(5, 3), 0xFF000000u | (7 << 8) | 0);  // mirrored
  EXPECT_EQ(camera->buffer->getPixel32(12, 6), 0xFF000000u | (0 << 8) | 3);
  EXPECT_EQ(camera->buffer->getPixel32(13, 3) >> 24, camera->buffer->getPixel32(0, 0) >> 24);  // outside untouched
  s->destroy();
  camera->destroy();
}

} // namespace
