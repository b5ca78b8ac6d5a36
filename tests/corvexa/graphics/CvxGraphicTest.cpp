/*
 * Checks how a graphic is keyed, how it lists the frame collections made from it, and when its
 * bitmap is freed. Collections reach a graphic's lists through their own factories or through
 * addFrameCollection, and the tests then read the lists per type and the order of types. The later
 * tests keep the bitmap pointer from before a destroy, reload or undump and read its width
 * afterwards: 0 means that it was disposed, the old width that it is still usable.
 */
#include "corvexa/graphics/CvxGraphic.h"

#include <gtest/gtest.h>

#include "corvexa/graphics/frames/CvxImageFrame.h"
#include "corvexa/graphics/frames/CvxTileFrames.h"
#include "runtime/Make.h"
#include "corvexa/support/GraphicsFixture.h"

namespace {

using corvexa::graphics::CvxGraphic;
using corvexa::graphics::frames::CvxFrameCollectionType;
using corvexa::graphics::frames::CvxFramesCollection;
using corvexa::graphics::frames::CvxImageFrame;
using corvexa::graphics::frames::CvxTileFrames;
using corvexa::math::CvxPoint;

// The reload tests need a graphic with an asset behind it, and they expect this image to be 16
// pixels wide.
constexpr const char* kLogo = "corvexa/images/logo/default.png";

class CvxGraphicTest : public testing_support::GraphicsFixture {};

TEST_F(CvxGraphicTest, RectanglesShareOneEntryUnlessAskedForAUniqueKey) {
  auto white = CvxGraphic::fromRectangle(16, 16, 0xFFFFFFFFu);
  // The key is the size followed by the colour printed as a signed 32-bit number, so 0xFFFFFFFF
  // reads -1.
  EXPECT_EQ(white->key, "16x16:-1");
  EXPECT_EQ(CvxGraphic::fromRectangle(16, 16, 0xFFFFFFFFu), white);
  ASSERT_EQ(cache->_lastUniqueKeyIndex, 0);
  auto other = CvxGraphic::fromRectangle(16, 16, 0xFFFFFFFFu, true);
  // The unique index rises from 0 to 1 and is appended without a separator, so -1 followed by 1
  // reads -11.
  EXPECT_EQ(other->key, "16x16:-11");
  EXPECT_EQ(cache->_lastUniqueKeyIndex, 1);
  // Asking for a unique key does not set the unique flag of the graphic.
  EXPECT_FALSE(other->unique);
  EXPECT_NE(other->get_bitmap(), white->get_bitmap());
}

TEST_F(CvxGraphicTest, TheImageFrameIsBuiltOnceAndFiledUnderImage) {
  auto graphic = CvxGraphic::fromRectangle(20, 10, 0xFF00FF00u);
  auto image = graphic->get_imageFrame();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(graphic->get_imageFrame(), image);
  ASSERT_NE(image->get_frame(), nullptr);
  const auto& rect = *image->get_frame()->frame;
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.width, 20);
  EXPECT_EQ(rect.height, 10);
  EXPECT_EQ(image->get_parent(), graphic);

  // The image frame was asked for twice above, so a length of 1 also shows that the second request
  // filed nothing.
  const auto& list = graphic->frameCollections->at(CvxFrameCollectionType::Image());
  ASSERT_EQ(list->length(), 1);
  EXPECT_EQ((*list)[0], image);
  ASSERT_EQ(graphic->frameCollectionTypes->length(), 1);
  EXPECT_EQ((*graphic->frameCollectionTypes)[0], CvxFrameCollectionType::Image());
}

TEST_F(CvxGraphicTest, CollectionsAreListedPerTypeAndTypesOnceInOrder) {
  auto graphic = CvxGraphic::fromRectangle(64, 16, 0xFFFFFFFFu);
  // Tiles are cut both before and after the image frame is requested. The type order must
  // therefore follow first use, and the second tile collection must join the existing list without
  // naming its type again.
  auto tiles = CvxTileFrames::fromGraphic(graphic, CvxPoint::get(16, 16));
  auto image = graphic->get_imageFrame();
  auto moreTiles = CvxTileFrames::fromGraphic(graphic, CvxPoint::get(8, 8));
  auto untyped = runtime::make<CvxFramesCollection>(graphic);  // not registered
  graphic->addFrameCollection(untyped);

  ASSERT_EQ(graphic->frameCollectionTypes->length(), 2);
  EXPECT_EQ((*graphic->frameCollectionTypes)[0], CvxFrameCollectionType::Tiles());
  EXPECT_EQ((*graphic->frameCollectionTypes)[1], CvxFrameCollectionType::Image());
  const auto& tileList = graphic->frameCollections->at(CvxFrameCollectionType::Tiles());
  ASSERT_EQ(tileList->length(), 2);
  EXPECT_EQ((*tileList)[1], moreTiles);
  EXPECT_EQ(graphic->frameCollections->size(), 2u);
  // The graphic's lists do not hold this collection, so the test destroys it itself.
  untyped->destroy();
}

TEST_F(CvxGraphicTest, UserTypesAreComparedByTheirText) {
  EXPECT_EQ(CvxFrameCollectionType::User("a"), CvxFrameCollectionType::User("a"));
  EXPECT_NE(CvxFrameCollectionType::User("a"), CvxFrameCollectionType::User("b"));
  EXPECT_NE(CvxFrameCollectionType::User(""), CvxFrameCollectionType::Image());
}

TEST_F(CvxGraphicTest, DestroyDestroysEveryCollectionOnceAndKeepsTheDisposedBitmap) {
  auto graphic = CvxGraphic::fromRectangle(64, 16, 0xFFFFFFFFu);
  auto tiles = CvxTileFrames::fromGraphic(graphic, CvxPoint::get(16, 16));
  auto image = graphic->get_imageFrame();
  auto bitmap = graphic->get_bitmap();
  ASSERT_EQ(tiles->frames->length(), 4);

  // The test holds its own pointers to both collections, so their emptied fields can still be read
  // once the graphic has dropped its lists.
  graphic->destroy();
  EXPECT_EQ(tiles->frames, nullptr);
  EXPECT_EQ(tiles->region, nullptr);
  EXPECT_EQ(image->frames, nullptr);
  EXPECT_EQ(graphic->frameCollections, nullptr);
  EXPECT_EQ(graphic->frameCollectionTypes, nullptr);
  EXPECT_EQ(graphic->key, std::nullopt);
  EXPECT_EQ(graphic->get_bitmap(), bitmap);
  EXPECT_EQ(bitmap->get_width(), 0);  // disposed
  EXPECT_EQ(graphic->width, 64);      // the sizes stay
  graphic->destroy();                 // harmless
  EXPECT_EQ(graphic->get_bitmap(), bitmap);
}

TEST_F(CvxGraphicTest, AReloadDisposesTheBitmapItReplaces) {
  auto graphic = CvxGraphic::fromAssetKey(kLogo);
  ASSERT_NE(graphic, nullptr);
  auto old = graphic->get_bitmap();
  graphic->onAssetsReload();
  ASSERT_NE(graphic->get_bitmap(), old);
  EXPECT_EQ(graphic->get_bitmap()->get_width(), 16);
  EXPECT_EQ(old->get_width(), 0);  // its pixels are freed, not leaked
  EXPECT_FALSE(graphic->isDumped);
}

TEST_F(CvxGraphicTest, AReloadKeepsABitmapThatAnotherGraphicStillShows) {
  auto graphic = CvxGraphic::fromAssetKey(kLogo);
  auto old = graphic->get_bitmap();
  // A key of its own gives a second graphic over the same bitmap. Without the two asserts below,
  // the undump could pass without any sharing taking place.
  auto sharing = CvxGraphic::fromBitmapData(old, false, std::string("another"));
  ASSERT_NE(sharing, graphic);
  ASSERT_EQ(sharing->get_bitmap(), old);
  graphic->undump();
  EXPECT_NE(graphic->get_bitmap(), old);
  EXPECT_EQ(old->get_width(), 16);
  EXPECT_EQ(sharing->get_bitmap(), old);
}

TEST_F(CvxGraphicTest, UndumpWithoutASourceKeepsTheBitmap) {
  auto graphic = CvxGraphic::fromRectangle(4, 4, 0xFFFFFFFFu);
  auto bitmap = graphic->get_bitmap();
  // The flag is set by hand to make the graphic look dumped. A rectangle has no source to load
  // again, so onContext must clear the flag and leave the only pixels in place.
  graphic->isDumped = true;
  graphic->onContext();
  EXPECT_EQ(graphic->get_bitmap(), bitmap);
  EXPECT_EQ(bitmap->get_width(), 4);
  EXPECT_FALSE(graphic->isDumped);
}

} // namespace
