/*
 * Checks the base tilemap and the tile block through their visible state: the flags, position and
 * size they are built with, what destroy releases, and whether the class registry finds them by
 * name. The tests share no state of their own; their setup comes from GraphicsFixture.
 */
#include <gtest/gtest.h>

#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/support/GraphicsFixture.h"
#include "corvexa/tile/CvxBaseTilemap.h"
#include "corvexa/tile/CvxTileblock.h"
#include "lumo/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxType;
using corvexa::tile::CvxBaseTilemap;
using corvexa::tile::CvxTileblock;

class CvxTileClassesTest : public testing_support::GraphicsFixture {};

TEST_F(CvxTileClassesTest, ATilemapIsAnImmovableObjectThatDropsItsDataOnDestroy) {
  auto map = runtime::make<CvxBaseTilemap>();
  EXPECT_EQ(map->corvexaType, CvxType::TILEMAP);
  EXPECT_TRUE(map->get_immovable());
  EXPECT_FALSE(map->get_moves());
  EXPECT_EQ(map->get_x(), 0);
  EXPECT_EQ(map->get_width(), 0);
  // Filled by hand so that destroy has data to release; the null check below would otherwise prove
  // little.
  map->_data = std::make_shared<runtime::Array<int32_t>>(runtime::Array<int32_t>{1, 2, 3});
  map->destroy();
  EXPECT_EQ(map->_data, nullptr);
}

TEST_F(CvxTileClassesTest, ATileblockIsATransparentSpriteOfItsOwnThatNeitherUpdatesNorMoves) {
  auto block = runtime::make<CvxTileblock>(5, 7, 32, 16);
  // Built with the same arguments on purpose: a graphic shared between equal blocks would make the
  // comparison of the two graphics fail.
  auto other = runtime::make<CvxTileblock>(5, 7, 32, 16);
  EXPECT_EQ(block->get_x(), 5);
  EXPECT_EQ(block->get_y(), 7);
  EXPECT_EQ(block->frameWidth, 32);
  EXPECT_EQ(block->frameHeight, 16);
  EXPECT_FALSE(block->get_active());
  EXPECT_TRUE(block->get_immovable());
  EXPECT_FALSE(block->get_moves());
  ASSERT_NE(block->get_graphic(), nullptr);
  EXPECT_NE(block->get_graphic(), other->get_graphic());
  EXPECT_EQ(block->get_graphic()->get_bitmap()->getPixel32(3, 3), 0u);

  block->tileSprite = runtime::make<corvexa::CvxSprite>();
  // A second reference keeps the sprite reachable after destroy has nulled the block's own
  // pointer, so its frames can still be inspected.
  auto tiles = block->tileSprite;
  block->destroy();
  EXPECT_EQ(block->tileSprite, nullptr);
  EXPECT_EQ(tiles->get_frames(), nullptr);  // destroyed too
  other->destroy();  // without tiles: only the sprite's own destroy
}

TEST_F(CvxTileClassesTest, BothAreKnownByName) {
  auto map = runtime::ClassRegistry::find("corvexa.tile.CvxBaseTilemap");
  auto block = runtime::ClassRegistry::find("corvexa.tile.CvxTileblock");
  ASSERT_NE(map, nullptr);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(map->createAs<CvxBaseTilemap>()->corvexaType, CvxType::TILEMAP);
}

} // namespace
