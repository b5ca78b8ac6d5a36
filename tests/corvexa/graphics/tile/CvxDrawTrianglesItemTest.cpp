/*
 * Checks that a triangle batch draws its vertex, index and texture arrays as one bitmap-filled
 * command. The fixture prepares three vertices with their texture coordinates but no indices, and
 * each test adds the indices it needs, since these alone decide how many triangles there are. The
 * tests then look at the commands on the camera's canvas and at the shared draw call counter.
 */
#include <gtest/gtest.h>

#include <variant>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/tile/CvxDrawTrianglesItem.h"
#include "corvexa/support/EngineStatics.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::graphics::tile::CvxDrawBaseItem;
using corvexa::graphics::tile::CvxDrawItemType;
using corvexa::graphics::tile::CvxDrawTrianglesItem;
using runtime::make;

class CvxDrawTrianglesItemTest : public testing_support::EngineStatics {
protected:
  CvxDrawTrianglesItemTest() {
    CvxG::renderTile = true;
    camera = make<corvexa::CvxCamera>(0, 0, 100, 100);
    item = make<CvxDrawTrianglesItem>();
    item->graphics = make<corvexa::graphics::CvxGraphic>(std::nullopt, make<lumo::display::BitmapData>(4, 4));
    // Two values make one vertex: (0, 0), (10, 0) and (0, 10). The texture coordinates below pair
    // up in the same way, one pair for each vertex.
    for (double v : {0.0, 0.0, 10.0, 0.0, 0.0, 10.0}) item->vertices->push(v);
    for (double v : {0.0, 0.0, 1.0, 0.0, 0.0, 1.0}) item->uvtData->push(v);
    CvxDrawBaseItem::drawCalls = 0;
  }
  size_t commands() const { return camera->canvas->get_graphics()->_commands().size(); }

  std::shared_ptr<corvexa::CvxCamera> camera;
  std::shared_ptr<CvxDrawTrianglesItem> item;
};

TEST_F(CvxDrawTrianglesItemTest, CountsWholeTriangles) {
  EXPECT_EQ(item->type, CvxDrawItemType::TRIANGLES);
  EXPECT_EQ(corvexa::graphics::tile::toString(item->type), "CvxDrawItemType.TRIANGLES");
  for (int32_t i = 0; i < 7; i++) item->indices->push(i % 3);
  // Seven indices make 7 / 3 = 2 triangles; the one left over does not count.
  EXPECT_EQ(item->get_numTriangles(), 2);
}

TEST_F(CvxDrawTrianglesItemTest, DrawsItsTrianglesWithTheGraphicAsABitmapFill) {
  for (int32_t i : {0, 1, 2}) item->indices->push(i);
  item->antialiasing = true;
  item->render(*camera);
  EXPECT_EQ(CvxDrawBaseItem::drawCalls, 1);
  ASSERT_EQ(commands(), 1u);
  const auto& batch = std::get<render::TriangleBatch>(camera->canvas->get_graphics()->_commands()[0].data);
  EXPECT_EQ(batch.paint.kind, render::Paint::Kind::BITMAP);
  EXPECT_EQ(batch.paint.bitmap, item->graphics->get_bitmap());
  // Smoothing comes from the antialiasing flag of the item, set above.
  EXPECT_TRUE(batch.paint.smooth);
  EXPECT_TRUE(batch.paint.repeat);
  EXPECT_EQ(batch.indices, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(CvxDrawTrianglesItemTest, DrawsNothingBelowOneTriangleOrInBlitMode) {
  item->indices->push(0);
  item->indices->push(1);
  item->render(*camera);
  EXPECT_EQ(commands(), 0u);
  // The third index completes a triangle, so from here on only the switched-off tile mode can be
  // what stops the drawing. The fixture's constructor turns the mode on again for the next test.
  item->indices->push(2);
  CvxG::renderTile = false;
  item->render(*camera);
  EXPECT_EQ(commands(), 0u);
  EXPECT_EQ(CvxDrawBaseItem::drawCalls, 0);
}

TEST_F(CvxDrawTrianglesItemTest, ResetEmptiesTheArraysInPlace) {
  auto vertices = item->vertices;
  item->indices->push(0);
  item->colors->push(7);
  // The write positions are set apart from the array lengths, so reset has to clear them as well
  // or the next fill would start at a stale position.
  item->verticesPosition = 6;
  item->indicesPosition = 1;
  item->colorsPosition = 1;
  item->nextTyped = make<CvxDrawTrianglesItem>();
  item->antialiasing = true;
  item->reset();
  // The same array object must remain, emptied in place, so pointers held elsewhere stay valid.
  EXPECT_EQ(item->vertices, vertices);
  EXPECT_TRUE(item->vertices->empty() && item->indices->empty() && item->uvtData->empty() && item->colors->empty());
  EXPECT_EQ(item->verticesPosition + item->indicesPosition + item->colorsPosition, 0);
  EXPECT_EQ(item->get_numTriangles(), 0);
  EXPECT_EQ(item->graphics, nullptr);
  EXPECT_EQ(item->nextTyped, nullptr);
  EXPECT_FALSE(item->antialiasing);
}

} // namespace
