#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/tile/CvxDrawQuadsItem.h"
#include "corvexa/graphics/tile/CvxDrawTrianglesItem.h"
#include "corvexa/support/EngineStatics.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxCamera;
using corvexa::CvxG;
using corvexa::graphics::CvxGraphic;
using corvexa::graphics::tile::CvxDrawBaseItem;
using corvexa::graphics::tile::CvxDrawQuadsItem;
using corvexa::graphics::tile::CvxGraphicsShader;
using Item = std::shared_ptr<CvxDrawQuadsItem>;
using runtime::make;

class CvxCameraDrawStackTest : public testing_support::EngineStatics {
protected:
  CvxCameraDrawStackTest() {
    CvxG::renderTile = true;
    CvxCamera::_storageTilesHead = nullptr;
    camera = make<CvxCamera>(0, 0, 100, 100);
    a = make<CvxGraphic>(std::nullopt, make<lumo::display::BitmapData>(4, 4));
    b = make<CvxGraphic>(std::nullopt, make<lumo::display::BitmapData>(4, 4));
  }
  ~CvxCameraDrawStackTest() override { CvxCamera::_storageTilesHead = nullptr; }

  // The stack from its head along `next`.
  std::vector<CvxDrawBaseItem*> stack() const {
    std::vector<CvxDrawBaseItem*> items;
    for (CvxDrawBaseItem* item = camera->_headOfDrawStack.get(); item; item = item->next) items.push_back(item);
    return items;
  }
  static std::vector<CvxDrawQuadsItem*> freeList() {
    std::vector<CvxDrawQuadsItem*> items;
    for (auto item = CvxCamera::_storageTilesHead; item;
         item = std::static_pointer_cast<CvxDrawQuadsItem>(item->nextTyped))
      items.push_back(item.get());
    return items;
  }

  std::shared_ptr<CvxCamera> camera;
  std::shared_ptr<CvxGraphic> a;
  std::shared_ptr<CvxGraphic> b;
};

TEST_F(CvxCameraDrawStackTest, OnlyTheLastBatchIsExtended) {
  Item first = camera->startQuadBatch(a, false);
  EXPECT_EQ(camera->startQuadBatch(a, false), first);
  Item second = camera->startQuadBatch(b, false);
  EXPECT_NE(second, first);
  EXPECT_EQ(stack(), (std::vector<CvxDrawBaseItem*>{first.get(), second.get()}));  // A, A, B: two

  camera->clearDrawStack();
  Item x = camera->startQuadBatch(a, false);
  Item y = camera->startQuadBatch(b, false);
  Item z = camera->startQuadBatch(a, false);
  EXPECT_NE(z, x);
  EXPECT_EQ(stack().size(), 3u);  // A, B, A: three, in draw order
  EXPECT_EQ(camera->_headTiles, z);
  EXPECT_EQ(z->nextTyped, y);
  EXPECT_EQ(y->nextTyped, x);
  EXPECT_EQ(camera->_currentDrawItem, z);
}

TEST_F(CvxCameraDrawStackTest, EveryPartOfTheKeySplitsABatch) {
  auto shader = make<CvxGraphicsShader>();
  Item base = camera->startQuadBatch(a, false, false, std::nullopt, false, nullptr);
  struct Case {
    const char* what;
    bool colored, offsets, smooth;
    std::optional<lumo::display::BlendMode> blend;
    std::shared_ptr<CvxGraphicsShader> shader;
  };
  for (const Case& c : {Case{"colored", true, false, false, std::nullopt, nullptr},
                        Case{"offsets", false, true, false, std::nullopt, nullptr},
                        Case{"smoothing", false, false, true, std::nullopt, nullptr},
                        Case{"blend", false, false, false, lumo::display::BlendMode::ADD, nullptr},
                        Case{"shader", false, false, false, std::nullopt, shader}}) {
    Item other = camera->startQuadBatch(a, c.colored, c.offsets, c.blend, c.smooth, c.shader);
    EXPECT_NE(other, base) << c.what;
    EXPECT_EQ(camera->startQuadBatch(a, c.colored, c.offsets, c.blend, c.smooth, c.shader), other) << c.what;
    EXPECT_EQ(other->shader, c.shader);
    EXPECT_EQ(other->blend, c.blend);
    base = camera->startQuadBatch(a, false);
  }
  // Two shader objects of the same kind are two keys.
  Item first = camera->startQuadBatch(a, false, false, std::nullopt, false, shader);
  Item second = camera->startQuadBatch(a, false, false, std::nullopt, false, make<CvxGraphicsShader>());
  EXPECT_NE(first, second);
}

TEST_F(CvxCameraDrawStackTest, ClearedBatchesAreReusedFromTheFreeList) {
  Item first = camera->startQuadBatch(a, false);
  first->rects->push(1);
  Item second = camera->startQuadBatch(b, true);
  camera->clearDrawStack();
  EXPECT_EQ(camera->_headOfDrawStack, nullptr);
  EXPECT_EQ(camera->_headTiles, nullptr);
  EXPECT_EQ(camera->_currentDrawItem, nullptr);
  // The stack's first batch ends on top, so the next frame starts with it.
  EXPECT_EQ(freeList(), (std::vector<CvxDrawQuadsItem*>{first.get(), second.get()}));
  EXPECT_TRUE(first->rects->empty());
  EXPECT_EQ(first->graphics, nullptr);
  EXPECT_EQ(first->next, nullptr);

  Item again = camera->startQuadBatch(b, false);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->graphics, b);
  EXPECT_FALSE(again->colored);
  EXPECT_EQ(again->nextTyped, nullptr);
  EXPECT_EQ(freeList(), (std::vector<CvxDrawQuadsItem*>{second.get()}));
  // Another camera takes from the same list; the list only grows to the most batches out at once.
  auto other = make<CvxCamera>(0, 0, 100, 100);
  EXPECT_EQ(other->startQuadBatch(a, false), second);
  EXPECT_TRUE(freeList().empty());
  other->startQuadBatch(b, false);
  other->clearDrawStack();
  camera->clearDrawStack();
  EXPECT_EQ(freeList().size(), 3u);
}

TEST_F(CvxCameraDrawStackTest, RenderDrawsTheStackInOrderAndKeepsIt) {
  Item first = camera->startQuadBatch(a, false);
  for (double v : {0.0, 0.0, 4.0, 4.0}) first->rects->push(v);
  camera->startQuadBatch(b, false);  // stays empty: draws nothing
  Item third = camera->startQuadBatch(a, false);
  for (double v : {0.0, 0.0, 2.0, 2.0}) third->rects->push(v);
  CvxDrawBaseItem::drawCalls = 0;
  camera->render();
  EXPECT_EQ(CvxDrawBaseItem::drawCalls, 2);
  const auto& commands = camera->canvas->get_graphics()->_commands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(std::get<render::QuadBatch>(commands[0].data).quads[0].width, 4);
  EXPECT_EQ(std::get<render::QuadBatch>(commands[1].data).quads[0].width, 2);
  EXPECT_EQ(stack().size(), 3u);
}

TEST_F(CvxCameraDrawStackTest, DestroyHandsTheStackBack) {
  Item first = camera->startQuadBatch(a, false);
  camera->destroy();
  EXPECT_EQ(freeList(), (std::vector<CvxDrawQuadsItem*>{first.get()}));
  EXPECT_EQ(camera->_headOfDrawStack, nullptr);
}

TEST_F(CvxCameraDrawStackTest, TriangleBatchesArePooledToo) {
  auto triangles = make<corvexa::graphics::tile::CvxDrawTrianglesItem>();
  triangles->indices->push(0);
  camera->_headTriangles = triangles;
  camera->clearDrawStack();
  EXPECT_EQ(camera->_headTriangles, nullptr);
  EXPECT_EQ(CvxCamera::_storageTrianglesHead, triangles);
  EXPECT_TRUE(triangles->indices->empty());
  CvxCamera::_storageTrianglesHead = nullptr;
}

} // namespace
