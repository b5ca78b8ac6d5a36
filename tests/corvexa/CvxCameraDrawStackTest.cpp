/*
 * Checks how a camera gathers quads into batches, draws them in order and recycles them.
 * startQuadBatch hands back the last batch while its key fits and otherwise appends a new one;
 * render walks the stack, and clearDrawStack moves its batches to a free list that cameras share.
 * A batch sits in two chains: `next` runs forward in draw order, while `nextTyped` runs backward
 * from the newest quad batch and also links the free list. Batches are compared by address, since
 * reuse means getting the same object again.
 */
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

// The free list is static and outlives a camera, so it is emptied before and after each test;
// otherwise batches left by one test would change the counts in the next.
class CvxCameraDrawStackTest : public testing_support::EngineStatics {
protected:
  // Tile rendering is switched on before the camera is made. The two graphics are alike in size
  // and settings, so only their identity tells them apart.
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
    // Bare pointers, good only while the camera holds its stack; a failed comparison shows
    // addresses.
    std::vector<CvxDrawBaseItem*> items;
    for (CvxDrawBaseItem* item = camera->_headOfDrawStack.get(); item; item = item->next) items.push_back(item);
    return items;
  }
  // Top first: the front element is the batch the next startQuadBatch will take.
  static std::vector<CvxDrawQuadsItem*> freeList() {
    std::vector<CvxDrawQuadsItem*> items;
    for (auto item = CvxCamera::_storageTilesHead; item;
         item = std::static_pointer_cast<CvxDrawQuadsItem>(item->nextTyped))
      items.push_back(item.get());
    return items;
  }

  // A quad of the given width from the batch's first graphic.
  static void addQuad(CvxDrawQuadsItem& item, double width) {
    CvxDrawQuadsItem::Quad quad;
    quad.width = width;
    quad.height = 4;
    // The run is written before its quad, so that the size is still the index the quad is about to
    // get: with two quads present it reads {0, 2, 1}, one quad of bitmap 0 starting at index 2.
    item.runs.push_back({0, static_cast<uint32_t>(item.quads.size()), 1});
    item.quads.push_back(quad);
  }

  std::shared_ptr<CvxCamera> camera;
  std::shared_ptr<CvxGraphic> a;
  std::shared_ptr<CvxGraphic> b;
};

TEST_F(CvxCameraDrawStackTest, OnlyTheLastBatchIsExtendedAndItTakesOtherGraphics) {
  Item first = camera->startQuadBatch(a, false);
  EXPECT_EQ(camera->startQuadBatch(a, false), first);
  EXPECT_EQ(camera->startQuadBatch(b, false), first);  // A, A, B: one batch of two graphics
  EXPECT_EQ(first->sheets, (std::vector<std::shared_ptr<CvxGraphic>>{a, b}));
  EXPECT_EQ(camera->startQuadBatch(a, false), first);
  EXPECT_EQ(first->sheets.size(), 2u);  // found again, not added twice
  EXPECT_EQ(stack(), (std::vector<CvxDrawBaseItem*>{first.get()}));

  camera->clearDrawStack();
  Item x = camera->startQuadBatch(a, false);
  Item y = camera->startQuadBatch(b, true);
  // The key equals that of x, but y lies between them. Going back to x would paint this quad below
  // the coloured batch, so a third one is needed.
  Item z = camera->startQuadBatch(a, false);
  EXPECT_NE(z, x);
  EXPECT_EQ(stack().size(), 3u);  // A, B coloured, A: three, in draw order
  EXPECT_EQ(camera->_headTiles, z);
  EXPECT_EQ(z->nextTyped, y);
  EXPECT_EQ(y->nextTyped, x);
  EXPECT_EQ(camera->_currentDrawItem, z);
}

TEST_F(CvxCameraDrawStackTest, AGraphicThatDrawsOtherwiseStartsABatch) {
  // A graphic without a shader, and a batch shader's batch, which takes any graphic.
  auto bare = make<CvxGraphic>(std::nullopt, make<lumo::display::BitmapData>(4, 4));
  bare->shader = nullptr;
  Item first = camera->startQuadBatch(a, false);
  Item second = camera->startQuadBatch(bare, false);
  EXPECT_NE(second, first);
  // The batch with the bare graphic is now last and does not take a graphic that has a shader
  // either: the split works both ways. This makes the third batch, and the shared shader below the
  // fourth.
  EXPECT_NE(camera->startQuadBatch(a, false), second);
  auto shader = make<CvxGraphicsShader>();
  Item shaded = camera->startQuadBatch(a, false, false, std::nullopt, false, shader);
  EXPECT_EQ(camera->startQuadBatch(bare, false, false, std::nullopt, false, shader), shaded);
  EXPECT_EQ(stack().size(), 4u);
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
  // Each case changes one part of the key and leaves the others as in `base`, so a failure names
  // the part that was ignored.
  for (const Case& c : {Case{"colored", true, false, false, std::nullopt, nullptr},
                        Case{"offsets", false, true, false, std::nullopt, nullptr},
                        Case{"smoothing", false, false, true, std::nullopt, nullptr},
                        Case{"blend", false, false, false, lumo::display::BlendMode::ADD, nullptr},
                        Case{"shader", false, false, false, std::nullopt, shader}}) {
    Item other = camera->startQuadBatch(a, c.colored, c.offsets, c.blend, c.smooth, c.shader);
    EXPECT_NE(other, base) << c.what;
    // Asked again with the same key, the batch must be extended. Without this check, a camera that
    // started a batch on every call would pass.
    EXPECT_EQ(camera->startQuadBatch(a, c.colored, c.offsets, c.blend, c.smooth, c.shader), other) << c.what;
    EXPECT_EQ(other->shader, c.shader);
    EXPECT_EQ(other->blend, c.blend);
    // The changed batch is last now, so this starts a fresh plain one for the next case to differ
    // from.
    base = camera->startQuadBatch(a, false);
  }
  // Two shader objects of the same kind are two keys.
  Item first = camera->startQuadBatch(a, false, false, std::nullopt, false, shader);
  Item second = camera->startQuadBatch(a, false, false, std::nullopt, false, make<CvxGraphicsShader>());
  EXPECT_NE(first, second);
}

TEST_F(CvxCameraDrawStackTest, ClearedBatchesAreReusedFromTheFreeList) {
  Item first = camera->startQuadBatch(a, false);
  // Gives the batch a quad and a run, so that the emptiness checked after the clear means
  // something.
  addQuad(*first, 1);
  Item second = camera->startQuadBatch(b, true);
  camera->clearDrawStack();
  EXPECT_EQ(camera->_headOfDrawStack, nullptr);
  EXPECT_EQ(camera->_headTiles, nullptr);
  EXPECT_EQ(camera->_currentDrawItem, nullptr);
  // The stack's first batch ends on top, so the next frame starts with it.
  EXPECT_EQ(freeList(), (std::vector<CvxDrawQuadsItem*>{first.get(), second.get()}));
  EXPECT_TRUE(first->quads.empty() && first->runs.empty() && first->sheets.empty());
  EXPECT_EQ(first->graphics, nullptr);
  EXPECT_EQ(first->next, nullptr);

  // Differs from the batch's first use in its graphic, so anything left from then would show in
  // the checks that follow.
  Item again = camera->startQuadBatch(b, false);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->graphics, b);
  EXPECT_EQ(again->sheets, (std::vector<std::shared_ptr<CvxGraphic>>{b}));
  EXPECT_FALSE(again->colored);
  EXPECT_EQ(again->nextTyped, nullptr);
  EXPECT_EQ(freeList(), (std::vector<CvxDrawQuadsItem*>{second.get()}));
  // Another camera takes from the same list; the list only grows to the most batches out at once.
  auto other = make<CvxCamera>(0, 0, 100, 100);
  EXPECT_EQ(other->startQuadBatch(a, false), second);
  EXPECT_TRUE(freeList().empty());
  // The free list is empty here, so a third batch has to be made. This camera then returns two and
  // the first camera one, which gives the three counted at the end.
  other->startQuadBatch(b, true);
  other->clearDrawStack();
  camera->clearDrawStack();
  EXPECT_EQ(freeList().size(), 3u);
}

TEST_F(CvxCameraDrawStackTest, RenderDrawsTheStackInOrderAndKeepsIt) {
  Item first = camera->startQuadBatch(a, false);
  addQuad(*first, 4);
  camera->startQuadBatch(b, true);  // stays empty: draws nothing
  Item third = camera->startQuadBatch(a, false);
  addQuad(*third, 2);
  // The counter is static and may hold draws of earlier tests.
  CvxDrawBaseItem::drawCalls = 0;
  camera->render();
  EXPECT_EQ(CvxDrawBaseItem::drawCalls, 2);
  const auto& commands = camera->canvas->get_graphics()->_commands();
  ASSERT_EQ(commands.size(), 2u);
  // The widths 4 and 2 serve as labels: they show which batch became which command, and so that
  // the order was kept.
  EXPECT_EQ(std::get<render::QuadBatch>(commands[0].data).quads[0].width, 4);
  EXPECT_EQ(std::get<render::QuadBatch>(commands[1].data).quads[0].width, 2);
  // Rendering hands over the quads but leaves the batches on the stack; clearDrawStack is what
  // returns them.
  EXPECT_EQ(stack().size(), 3u);
  EXPECT_TRUE(first->quads.empty());  // handed over to the canvas
}

TEST_F(CvxCameraDrawStackTest, DestroyHandsTheStackBack) {
  Item first = camera->startQuadBatch(a, false);
  camera->destroy();
  // Destroying a camera must give its batches back as a clear does, or the shared list would lose
  // them.
  EXPECT_EQ(freeList(), (std::vector<CvxDrawQuadsItem*>{first.get()}));
  EXPECT_EQ(camera->_headOfDrawStack, nullptr);
}

TEST_F(CvxCameraDrawStackTest, TriangleBatchesArePooledToo) {
  auto triangles = make<corvexa::graphics::tile::CvxDrawTrianglesItem>();
  triangles->indices->push(0);
  // Hung on the triangle chain by hand and not on the draw stack, so this covers the typed chain
  // alone.
  camera->_headTriangles = triangles;
  camera->clearDrawStack();
  EXPECT_EQ(camera->_headTriangles, nullptr);
  EXPECT_EQ(CvxCamera::_storageTrianglesHead, triangles);
  EXPECT_TRUE(triangles->indices->empty());
  // The fixture resets only the quad list, so this static one is emptied here.
  CvxCamera::_storageTrianglesHead = nullptr;
}

} // namespace
