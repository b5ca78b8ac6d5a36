/*
 * Checks that a quad batch turns its collected quads into one recorded draw command on the
 * camera's canvas. A batch is started with a graphic, takes quads and the runs that tie them to
 * bitmaps, and on render sets up a shader and hands both lists over to the command. The tests fill
 * those lists directly, then read the recorded command and the shader inputs. The last test
 * separates what reset clears from the settings that stay until someone sets them again.
 */
#include <gtest/gtest.h>

#include <variant>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/tile/CvxDrawQuadsItem.h"
#include "corvexa/support/EngineStatics.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::graphics::CvxGraphic;
using corvexa::graphics::tile::CvxDrawBaseItem;
using corvexa::graphics::tile::CvxDrawItemType;
using corvexa::graphics::tile::CvxDrawQuadsItem;
using corvexa::graphics::tile::CvxGraphicsShader;
using lumo::display::ShaderFilter;
using runtime::make;

class CvxDrawQuadsItemTest : public testing_support::EngineStatics {
protected:
  // The graphic is made directly with no key. The item is started with it here, so tests can add
  // quads at once.
  CvxDrawQuadsItemTest() {
    CvxG::renderTile = true;
    camera = make<corvexa::CvxCamera>(0, 0, 100, 100);
    graphic = make<CvxGraphic>(std::nullopt, make<lumo::display::BitmapData>(8, 8));
    item = make<CvxDrawQuadsItem>();
    item->start(graphic);
    // The counter is static and shared by all batches, so it is cleared for each test to count
    // from 0.
    CvxDrawBaseItem::drawCalls = 0;
  }
  // One quad of the graphic in use as addQuad lays it out: the whole bitmap at (tx, 0) with the given alpha.
  void addRawQuad(double tx, double alpha) {
    CvxDrawQuadsItem::Quad quad;
    quad.width = quad.height = 8;
    quad.matrix.tx = tx;
    quad.alpha = static_cast<float>(alpha);
    // The run holds bitmap index 0, the position of its first quad and a count of 1. It must be
    // pushed before the quad: afterwards quads.size() would point one past it.
    item->runs.push_back({0, static_cast<uint32_t>(item->quads.size()), 1});
    item->quads.push_back(quad);
  }
  const std::vector<lumo::display::Graphics::Command>& commands() const {
    return camera->canvas->get_graphics()->_commands();
  }

  std::shared_ptr<corvexa::CvxCamera> camera;
  std::shared_ptr<CvxGraphic> graphic;
  std::shared_ptr<CvxDrawQuadsItem> item;
};

TEST_F(CvxDrawQuadsItemTest, StartsEmptyWithItsGraphic) {
  EXPECT_EQ(item->type, CvxDrawItemType::TILES);
  EXPECT_EQ(corvexa::graphics::tile::toString(item->type), "CvxDrawItemType.TILES");
  EXPECT_TRUE(item->quads.empty() && item->runs.empty());
  EXPECT_EQ(item->graphics, graphic);
  EXPECT_EQ(item->sheets, (std::vector<std::shared_ptr<CvxGraphic>>{graphic}));
  EXPECT_EQ(item->shader, nullptr);
}

TEST_F(CvxDrawQuadsItemTest, AnEmptyBatchDrawsNothingAndCountsNoCall) {
  // The graphic is set but there are no quads, and that alone must keep render from recording a
  // command or raising the counter.
  item->render(*camera);
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(CvxDrawBaseItem::drawCalls, 0);
}

TEST_F(CvxDrawQuadsItemTest, RendersThroughTheGraphicsShaderWithOneQuadCall) {
  addRawQuad(3, 0.5);
  addRawQuad(5, 1);
  item->blend = lumo::display::BlendMode::ADD;
  item->render(*camera);
  EXPECT_EQ(CvxDrawBaseItem::drawCalls, 1);
  // No shader was given to the batch, so the graphic's own one is used and receives the bitmap and
  // the flags.
  const CvxGraphicsShader& shader = *graphic->shader;
  EXPECT_EQ(shader.bitmap->input, graphic->get_bitmap());
  EXPECT_EQ(shader.bitmap->filter, ShaderFilter::NEAREST);
  EXPECT_TRUE(shader.hasTransform->value->get(0));
  EXPECT_FALSE(shader.hasColorTransform->value->get(0));
  EXPECT_EQ(shader.alpha->value, nullptr);  // the quads carry their alphas and colours
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(commands()[0].blend, lumo::display::BlendMode::ADD);
  const auto& batch = std::get<render::QuadBatch>(commands()[0].data);
  ASSERT_EQ(batch.quads.size(), 2u);
  EXPECT_EQ(batch.quads[0].alpha, 0.5f);
  EXPECT_EQ(batch.quads[1].matrix.tx, 5);
  ASSERT_EQ(batch.bitmaps.size(), 1u);
  EXPECT_EQ(batch.bitmaps[0], graphic->get_bitmap());
  // The helper gives each quad its own run, and render passes them on as they are, although both
  // use the same bitmap.
  EXPECT_EQ(batch.runs.size(), 2u);
  EXPECT_TRUE(batch.hasTransform);
  EXPECT_FALSE(batch.hasColorTransform);
  // The command must carry the program of the very shader whose inputs were set above.
  EXPECT_EQ(batch.program, shader._program());
  EXPECT_TRUE(item->quads.empty() && item->runs.empty());  // handed over
}

TEST_F(CvxDrawQuadsItemTest, GraphicsInTurnAreRunsOfTheirBitmaps) {
  auto other = make<CvxGraphic>(std::nullopt, make<lumo::display::BitmapData>(4, 4));
  EXPECT_TRUE(item->useGraphic(other));
  EXPECT_TRUE(item->useGraphic(graphic));  // switched to and back without a quad: no run
  EXPECT_TRUE(item->runs.empty());
  EXPECT_TRUE(item->useGraphic(other));
  addRawQuad(0, 1);
  // The helper writes bitmap index 0, but the graphic in use is now the second one. The index
  // refers to the bitmaps of the batch, where other is entry 1.
  item->runs.back().bitmap = 1;
  EXPECT_FALSE(item->useGraphic(nullptr));
  item->render(*camera);
  const auto& batch = std::get<render::QuadBatch>(commands()[0].data);
  // Other was switched to twice, and the first graphic was returned to, yet each bitmap is listed
  // once.
  ASSERT_EQ(batch.bitmaps.size(), 2u);
  EXPECT_EQ(batch.bitmaps[1], other->get_bitmap());
  ASSERT_EQ(batch.runs.size(), 1u);
  EXPECT_EQ(batch.runs[0].bitmap, 1u);
  // The fill's input is the batch's first graphic's.
  EXPECT_EQ(graphic->shader->bitmap->input, graphic->get_bitmap());
}

TEST_F(CvxDrawQuadsItemTest, SmoothsWhenTheCameraOrTheBatchAsks) {
  struct Case {
    bool camera, batch;
    ShaderFilter filter;
  };
  for (Case c : {Case{false, false, ShaderFilter::NEAREST}, Case{true, false, ShaderFilter::LINEAR},
                 Case{false, true, ShaderFilter::LINEAR}, Case{true, true, ShaderFilter::LINEAR}}) {
    // Render empties the quad list, so every round needs a new quad to be drawn at all.
    addRawQuad(0, 1);
    camera->antialiasing = c.camera;
    item->antialiasing = c.batch;
    item->render(*camera);
    EXPECT_EQ(graphic->shader->bitmap->filter, c.filter) << c.camera << c.batch;
    // Commands pile up on the canvas over the four rounds, so only the last one belongs to this
    // case.
    EXPECT_EQ(std::get<render::QuadBatch>(commands().back().data).smooth, c.filter == ShaderFilter::LINEAR);
  }
}

TEST_F(CvxDrawQuadsItemTest, ABatchShaderReplacesTheGraphicsAndColourReachesIt) {
  item->shader = make<CvxGraphicsShader>();
  // The flag tells render that the quads carry colour changes; the shader and the command both
  // report it. The multiplier itself travels in the quad.
  item->colored = true;
  addRawQuad(0, 1);
  item->quads.back().multiplier[1] = 0.5f;
  item->render(*camera);
  EXPECT_TRUE(item->shader->hasColorTransform->value->get(0));
  EXPECT_EQ(item->shader->bitmap->input, graphic->get_bitmap());
  // The graphic's own shader must stay untouched when the batch brings one, so its flag has never
  // been given a value.
  EXPECT_EQ(graphic->shader->hasTransform->value, nullptr);
  const auto& batch = std::get<render::QuadBatch>(commands()[0].data);
  EXPECT_EQ(batch.program, item->shader->_program());
  EXPECT_TRUE(batch.hasColorTransform);
  EXPECT_EQ(batch.quads[0].multiplier[1], 0.5f);
}

TEST_F(CvxDrawQuadsItemTest, ResetEmptiesInPlaceAndKeepsWhatTheCameraSetsAgain) {
  auto shader = make<CvxGraphicsShader>();
  item->shader = shader;
  item->colored = true;
  item->blend = lumo::display::BlendMode::MULTIPLY;
  item->antialiasing = true;
  item->nextTyped = make<CvxDrawQuadsItem>();
  addRawQuad(0, 1);
  // All state is set to something other than its default first, so what is cleared and what is
  // kept can be told apart afterwards.
  item->reset();
  EXPECT_TRUE(item->quads.empty() && item->runs.empty() && item->sheets.empty());
  EXPECT_EQ(item->graphics, nullptr);
  EXPECT_EQ(item->nextTyped, nullptr);
  EXPECT_FALSE(item->antialiasing);
  // Colour flag, blend and shader survive the reset, so whoever uses the item again has to set
  // them and cannot count on defaults.
  EXPECT_TRUE(item->colored);
  EXPECT_EQ(item->blend, lumo::display::BlendMode::MULTIPLY);
  EXPECT_EQ(item->shader, shader);
  EXPECT_FALSE(item->useGraphic(graphic));  // a reset batch takes nothing before it starts again
}

} // namespace
