/*
 * Follows a sprite's graphic from loading to release: how an image is cut into frames, which frame
 * is shown, and when the cached graphic is let go. Loading sets the frames, these set the frame
 * size and the current frame, and the sprite draws from _frame, a private copy that clipping can
 * alter without touching the shared frame. Use counts tie sprites to the graphic cache, so
 * replacing a graphic or destroying the sprite can evict an entry. Further tests cover frame
 * pixels and the default image loaded at the first draw.
 */
#include "corvexa/CvxSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxImageFrame.h"
#include "corvexa/graphics/frames/CvxTileFrames.h"
#include "corvexa/support/GraphicsFixture.h"
#include "support/WarningRecorder.h"
#include "corvexa/support/RecordingCamera.h"
#include "kiln/utils/AssetLibrary.h"
#include "kiln/utils/Assets.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxSprite;
using corvexa::graphics::CvxGraphic;
using corvexa::math::CvxRect;
using runtime::make;
using testing_support::RecordingCamera;

class CvxSpriteTest : public testing_support::GraphicsFixture {
protected:
  ~CvxSpriteTest() override {
    // Some tests destroy their sprite themselves, so only those that still exist are destroyed
    // here.
    for (auto& sprite : sprites)
      if (sprite->get_exists()) sprite->destroy();
  }
  std::shared_ptr<CvxSprite> sprite(double x = 0, double y = 0) {
    sprites.push_back(make<CvxSprite>(x, y));
    return sprites.back();
  }
  // The fixture's own reference keeps the graphic readable after its use count drops to 0 and the
  // cache forgets it.
  std::shared_ptr<CvxGraphic> sheet = CvxGraphic::fromBitmapData(tracedBitmap(64, 16), false, std::string("sheet"));
  std::vector<std::shared_ptr<CvxSprite>> sprites;
};

// Without a size, an animated sheet takes the image height for both sides, so 64 × 16 gives 64 /
// 16 = 4 frames. Without animation the whole image is one frame. A width of 100 is cut to 64, and
// 16 / 8 gives two rows.
TEST_F(CvxSpriteTest, AnAnimatedSheetIsCutIntoSquareFramesAsHighAsTheImage) {
  auto s = sprite();
  s->loadGraphic(sheet, true);
  EXPECT_EQ(s->numFrames, 4);
  EXPECT_EQ(s->frameWidth, 16);
  EXPECT_EQ(s->frameHeight, 16);
  EXPECT_EQ(s->get_width(), 16);
  EXPECT_EQ(s->origin->x, 8);
  EXPECT_EQ(s->get_graphic(), sheet);
  EXPECT_EQ(s->get_frame(), s->get_frames()->frames->get(0));
  EXPECT_EQ(s->animation->get_frameIndex(), 0);

  s->loadGraphic(sheet);
  EXPECT_EQ(s->numFrames, 1);
  EXPECT_EQ(s->frameWidth, 64);
  EXPECT_EQ(s->get_frames(), sheet->get_imageFrame());

  s->loadGraphic(sheet, true, 100, 8);  // wider than the image: the image's width
  EXPECT_EQ(s->frameWidth, 64);
  EXPECT_EQ(s->frameHeight, 8);
  EXPECT_EQ(s->numFrames, 2);
}

TEST_F(CvxSpriteTest, AFailedLoadKeepsWhatTheSpriteHad) {
  auto s = sprite();
  s->loadGraphic(sheet, true);
  auto frames = s->get_frames();
  s->loadGraphic(std::string("no/such/image.png"));
  EXPECT_EQ(s->get_frames(), frames);
  EXPECT_EQ(s->get_graphic(), sheet);
  EXPECT_EQ(s->frameWidth, 16);
}

// Loading the same graphic again must leave its count at 1, not raise it to 2. The key of a plain
// graphic holds the size and the colour as a signed 32-bit number: 0xFF00FF00 is -16711936.
TEST_F(CvxSpriteTest, UseCountsFollowTheGraphicShown) {
  auto s = sprite();
  s->loadGraphic(sheet);
  EXPECT_EQ(sheet->get_useCount(), 1);
  s->loadGraphic(sheet, true);
  EXPECT_EQ(sheet->get_useCount(), 1);
  s->makeGraphic(8, 8, 0xFF00FF00u);
  auto plain = s->get_graphic();
  EXPECT_EQ(plain->key, "8x8:-16711936");
  EXPECT_EQ(plain->get_useCount(), 1);
  EXPECT_EQ(sheet->get_useCount(), 0);
  EXPECT_EQ(cache->get("sheet"), nullptr);  // nothing used it any more
  s->destroy();
  EXPECT_EQ(plain->get_useCount(), 0);
  EXPECT_EQ(cache->get("8x8:-16711936"), nullptr);
}

TEST_F(CvxSpriteTest, ANullFrameShowsTheFirstFrameAndKeepsTheSize) {
  auto s = sprite();
  s->loadGraphic(sheet, true, 16, 16);
  s->set_frame(s->get_frames()->frames->get(2));
  // A marker that no real frame has: if the null frame also reset the size, this would turn back
  // into 16.
  s->frameWidth = 99;
  EXPECT_EQ(s->set_frame(nullptr), s->get_frames()->frames->get(0));
  EXPECT_EQ(s->frameWidth, 99);
  EXPECT_EQ(s->_frame->frame->x, 0);
}

// Halves round up, so 0.5 becomes 1, 10.5 becomes 11 and -0.5 becomes 0, written into the caller's
// own rectangle. The height of 0 leaves nothing to show, which gives a blank frame rather than an
// unclipped one.
TEST_F(CvxSpriteTest, TheClipRectangleIsRoundedInPlaceAndClipsTheDrawnFrame) {
  auto s = sprite();
  s->loadGraphic(sheet, true);
  auto clip = CvxRect::get(0.5, 1.49, 10.5, -0.5);
  s->set_clipRect(clip);
  EXPECT_EQ(clip->x, 1);
  EXPECT_EQ(clip->y, 1);
  EXPECT_EQ(clip->width, 11);
  EXPECT_EQ(clip->height, 0);
  EXPECT_EQ(s->_frame->type, corvexa::graphics::frames::CvxFrameType::BLANK);

  s->set_clipRect(CvxRect::get(4, 4, 8, 8));
  EXPECT_EQ(s->_frame->type, corvexa::graphics::frames::CvxFrameType::NORMAL);
  EXPECT_EQ(s->_frame->frame->x, 4);
  EXPECT_EQ(s->_frame->offset->x, 4);
  EXPECT_EQ(s->get_frame()->frame->width, 16);  // the shared frame is untouched
}

// The size uses the absolute scale: 16 × 2 = 32 and 16 × 0.5 = 8. The offset is minus half the
// growth, -(32 - 16) / 2 = -8 and -(8 - 16) / 2 = 4, and the origin stays at the centre of the
// unscaled frame.
TEST_F(CvxSpriteTest, UpdateHitboxFollowsTheScaleWhateverItsSign) {
  auto s = sprite();
  s->makeGraphic(16, 16);
  s->scale->set(-2, 0.5);
  s->updateHitbox();
  EXPECT_EQ(s->get_width(), 32);
  EXPECT_EQ(s->get_height(), 8);
  EXPECT_EQ(s->offset->x, -8);
  EXPECT_EQ(s->offset->y, 4);
  EXPECT_EQ(s->origin->x, 8);
  EXPECT_EQ(s->origin->y, 8);
}

TEST_F(CvxSpriteTest, UncachedPixelsAreStoredUnderPixelsOrANumberedKey) {
  auto s = sprite();
  s->set_pixels(tracedBitmap(4, 4));
  EXPECT_EQ(s->get_graphic()->key, "pixels");
  auto other = sprite();
  auto bitmap = tracedBitmap(5, 5);
  other->set_pixels(bitmap);
  EXPECT_EQ(other->get_graphic()->key, "pixels1");
  EXPECT_EQ(other->get_pixels(), bitmap);
  auto third = sprite();
  third->set_pixels(bitmap);  // already cached: the same graphic
  EXPECT_EQ(third->get_graphic(), other->get_graphic());
  EXPECT_EQ(other->frameWidth, 5);
}

// The frame count is left over from the old frames, so a count above 0 does not prove that the
// sprite has a frame.
TEST_F(CvxSpriteTest, NullFramesKeepTheFrameCount) {
  auto s = sprite();
  s->loadGraphic(sheet, true);
  s->set_frames(nullptr);
  EXPECT_EQ(s->numFrames, 4);
  EXPECT_EQ(s->get_graphic(), nullptr);
  EXPECT_EQ(s->get_frame(), nullptr);
}

TEST_F(CvxSpriteTest, BlitModeAlwaysUsesFramePixels) {
  useTileMode(false);
  auto s = sprite();
  EXPECT_TRUE(s->get_useFramePixels());
  EXPECT_TRUE(s->set_useFramePixels(false));
  EXPECT_TRUE(s->get_useFramePixels());
  s->loadGraphic(sheet, true);
  ASSERT_NE(s->framePixels, nullptr);  // made when the frames were set
  EXPECT_EQ(s->framePixels->get_width(), 16);
  EXPECT_EQ(s->framePixels->getPixel32(3, 2), 0xFF000000u | (3 << 8) | 2);
}

TEST_F(CvxSpriteTest, FramePixelsInTileModeFeedAPrivateGraphic) {
  auto s = sprite();
  EXPECT_FALSE(s->get_useFramePixels());
  s->loadGraphic(sheet, true);
  // Set before frame pixels are switched on, so that the pixels built there are already mirrored.
  s->flipX = true;
  s->set_useFramePixels(true);
  ASSERT_NE(s->framePixels, nullptr);
  ASSERT_NE(s->_frameGraphic, nullptr);
  EXPECT_EQ(s->_frameGraphic->key, std::nullopt);  // not cached
  EXPECT_EQ(s->_frame->get_parent(), s->_frameGraphic);
  EXPECT_EQ(s->framePixels->getPixel32(15, 0), 0xFF000000u);  // mirrored: stored (0, 0)
}

TEST_F(CvxSpriteTest, ASpriteWithoutAGraphicShowsTheDefaultImageFromItsFirstDraw) {
  auto camera = make<RecordingCamera>();
  auto s = sprite(10, 10);
  s->set_cameras(std::make_shared<corvexa::CvxCameraList>(corvexa::CvxCameraList{camera}));
  s->draw();
  ASSERT_NE(s->get_graphic(), nullptr);
  EXPECT_EQ(s->get_graphic()->assetsKey, CvxSprite::DEFAULT_IMAGE);
  EXPECT_EQ(s->frameWidth, 16);
  EXPECT_EQ(camera->draws.size(), 1u);
}

// The failure is remembered across sprites: the second one stays empty and silent although the
// library has been replaced before its draw. Repeated draws therefore cost one load attempt and
// one warning.
TEST_F(CvxSpriteTest, ADefaultImageThatCannotLoadIsTriedOnceAndReportedOnceInTheRun) {
  // A game library that names the default image but whose file is missing.
  auto manifest = runtime::make<kiln::utils::AssetManifest>();
  manifest->rootPath = "/nonexistent-ozmira-assets/";
  manifest->assets.push_back({CvxSprite::DEFAULT_IMAGE, "IMAGE", "missing.png", "", false});
  kiln::utils::Assets::registerLibrary("default", make<kiln::utils::AssetLibrary>(manifest));
  auto camera = make<RecordingCamera>();
  auto cameras = std::make_shared<corvexa::CvxCameraList>(corvexa::CvxCameraList{camera});
  auto first = sprite();
  auto second = sprite();
  first->set_cameras(cameras);
  second->set_cameras(cameras);
  testsupport::WarningRecorder warnings;
  first->draw();
  first->draw();
  first->drawFrame(true);
  kiln::utils::Assets::registerLibrary("default", nullptr);  // loadable again, but not tried again
  second->draw();
  EXPECT_TRUE(camera->draws.empty());
  EXPECT_EQ(first->_frame, nullptr);
  EXPECT_EQ(second->_frame, nullptr);
  std::vector<std::string> own;  // the asset library may say why as well, once
  for (const std::string& line : warnings.lines())
    if (line.rfind("corvexa: ", 0) == 0) own.push_back(line);
  EXPECT_EQ(own, (std::vector<std::string>{
                     "corvexa: the default sprite image \"corvexa/images/logo/default.png\" cannot be loaded"}));
  EXPECT_LE(warnings.lines().size(), 2u);
}

TEST_F(CvxSpriteTest, DestroyReleasesItsPointsAndFrames) {
  auto s = sprite();
  s->loadGraphic(sheet, true);
  auto origin = s->origin;
  // Holding the private frame shows that destroy also empties it, which a null _frame alone would
  // not prove.
  auto privateFrame = s->_frame;
  s->destroy();
  EXPECT_TRUE(origin->_inPool);
  EXPECT_EQ(s->animation, nullptr);
  EXPECT_EQ(s->_frame, nullptr);
  EXPECT_EQ(privateFrame->frame, nullptr);
  EXPECT_EQ(sheet->get_useCount(), 0);
}

} // namespace
