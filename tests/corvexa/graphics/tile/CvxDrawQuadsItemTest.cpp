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
  CvxDrawQuadsItemTest() {
    CvxG::renderTile = true;
    camera = make<corvexa::CvxCamera>(0, 0, 100, 100);
    graphic = make<CvxGraphic>(std::nullopt, make<lumo::display::BitmapData>(8, 8));
    item = make<CvxDrawQuadsItem>();
    item->graphics = graphic;
    CvxDrawBaseItem::drawCalls = 0;
  }
  // One quad as addQuad lays it out: the whole bitmap at (tx, ty) with the given alpha.
  void addRawQuad(double tx, double alpha) {
    for (double v : {0.0, 0.0, 8.0, 8.0}) item->rects->push(v);
    for (double v : {1.0, 0.0, 0.0, 1.0, tx, 0.0}) item->transforms->push(v);
    for (int i = 0; i < 4; i++) item->alphas->push(alpha);
  }
  const std::vector<lumo::display::Graphics::Command>& commands() const {
    return camera->canvas->get_graphics()->_commands();
  }

  std::shared_ptr<corvexa::CvxCamera> camera;
  std::shared_ptr<CvxGraphic> graphic;
  std::shared_ptr<CvxDrawQuadsItem> item;
};

TEST_F(CvxDrawQuadsItemTest, StartsEmptyWithoutColourArrays) {
  EXPECT_EQ(item->type, CvxDrawItemType::TILES);
  EXPECT_EQ(corvexa::graphics::tile::toString(item->type), "CvxDrawItemType.TILES");
  EXPECT_TRUE(item->rects->empty() && item->transforms->empty() && item->alphas->empty());
  EXPECT_EQ(item->colorMultipliers, nullptr);
  EXPECT_EQ(item->colorOffsets, nullptr);
  EXPECT_EQ(item->shader, nullptr);
}

TEST_F(CvxDrawQuadsItemTest, AnEmptyBatchDrawsNothingAndCountsNoCall) {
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
  const CvxGraphicsShader& shader = *graphic->shader;
  EXPECT_EQ(shader.bitmap->input, graphic->get_bitmap());
  EXPECT_EQ(shader.bitmap->filter, ShaderFilter::NEAREST);
  EXPECT_EQ(shader.alpha->value, item->alphas);  // the array itself
  EXPECT_TRUE(shader.hasTransform->value->get(0));
  EXPECT_FALSE(shader.hasColorTransform->value->get(0));
  EXPECT_EQ(shader.colorMultiplier->value, nullptr);  // an uncoloured batch leaves them as they were
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(commands()[0].blend, lumo::display::BlendMode::ADD);
  const auto& batch = std::get<render::QuadBatch>(commands()[0].data);
  ASSERT_EQ(batch.quads.size(), 2u);
  EXPECT_EQ(batch.quads[0].alpha, 0.5f);
  EXPECT_EQ(batch.quads[1].matrix.tx, 5);
  EXPECT_TRUE(batch.hasTransform);
  EXPECT_FALSE(batch.hasColorTransform);
  EXPECT_EQ(batch.program, shader._program());
}

TEST_F(CvxDrawQuadsItemTest, SmoothsWhenTheCameraOrTheBatchAsks) {
  struct Case {
    bool camera, batch;
    ShaderFilter filter;
  };
  for (Case c : {Case{false, false, ShaderFilter::NEAREST}, Case{true, false, ShaderFilter::LINEAR},
                 Case{false, true, ShaderFilter::LINEAR}, Case{true, true, ShaderFilter::LINEAR}}) {
    addRawQuad(0, 1);
    camera->antialiasing = c.camera;
    item->antialiasing = c.batch;
    item->render(*camera);
    EXPECT_EQ(graphic->shader->bitmap->filter, c.filter) << c.camera << c.batch;
  }
}

TEST_F(CvxDrawQuadsItemTest, ABatchShaderReplacesTheGraphicsAndColourDataReachIt) {
  item->shader = make<CvxGraphicsShader>();
  item->colored = true;
  item->colorMultipliers = std::make_shared<runtime::Array<double>>();
  item->colorOffsets = std::make_shared<runtime::Array<double>>();
  addRawQuad(0, 1);
  item->render(*camera);
  EXPECT_EQ(item->shader->alpha->value, item->alphas);
  EXPECT_EQ(item->shader->colorMultiplier->value, item->colorMultipliers);
  EXPECT_EQ(item->shader->colorOffset->value, item->colorOffsets);
  EXPECT_TRUE(item->shader->hasColorTransform->value->get(0));
  EXPECT_EQ(graphic->shader->alpha->value, nullptr);
  EXPECT_EQ(std::get<render::QuadBatch>(commands()[0].data).program, item->shader->_program());
}

TEST_F(CvxDrawQuadsItemTest, ResetEmptiesInPlaceAndKeepsWhatTheCameraSetsAgain) {
  auto rects = item->rects;
  auto shader = make<CvxGraphicsShader>();
  item->shader = shader;
  item->colored = true;
  item->blend = lumo::display::BlendMode::MULTIPLY;
  item->colorMultipliers = std::make_shared<runtime::Array<double>>(std::vector<double>{1, 1, 1, 1});
  item->antialiasing = true;
  item->nextTyped = make<CvxDrawQuadsItem>();
  addRawQuad(0, 1);
  item->reset();
  EXPECT_EQ(item->rects, rects);
  EXPECT_TRUE(item->rects->empty() && item->transforms->empty() && item->alphas->empty());
  EXPECT_TRUE(item->colorMultipliers->empty());
  EXPECT_EQ(item->graphics, nullptr);
  EXPECT_EQ(item->nextTyped, nullptr);
  EXPECT_FALSE(item->antialiasing);
  EXPECT_TRUE(item->colored);
  EXPECT_EQ(item->blend, lumo::display::BlendMode::MULTIPLY);
  EXPECT_EQ(item->shader, shader);
}

} // namespace
