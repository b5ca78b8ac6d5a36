// A short text on a stage: the software renderer must draw it exactly as the committed PNG, the
// GL renderer within 2 per channel. OZMIRA_UPDATE_REFERENCES=1 writes the PNG anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lumo/display/BitmapData.h"
#include "lumo/display/Stage.h"
#include "lumo/text/TextField.h"
#include "lumo/text/TextFieldAutoSize.h"
#include "lumo/text/TextFormat.h"
#include "platform/backend/gl/GlTestContext.h"
#include "platform/support/ReferenceImages.h"
#include "platform/support/RenderScenes.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"

namespace {

using lumo::display::BitmapData;
using lumo::text::TextField;
using lumo::text::TextFormat;
using Frame = std::shared_ptr<BitmapData>;

constexpr uint32_t kBackground = 0xFF203040u;

// "Ozmira 42" in white at size 16 with "42" in yellow, and a bold, italic red line below it at
// size 8, on a dark stage.
std::shared_ptr<lumo::display::Stage> textStage() {
  resources::registerEmbeddedResources();
  auto stage = runtime::make<lumo::display::Stage>(96, 40, 0x203040u);
  auto field = runtime::make<TextField>();
  field->set_defaultTextFormat(runtime::make<TextFormat>("Pocket Pixel Small", 16.0, 0xFFFFFFu));
  field->set_multiline(true);
  field->set_autoSize(lumo::text::TextFieldAutoSize::LEFT);
  field->set_text("Ozmira 42\nfast");
  field->setTextFormat(runtime::make<TextFormat>(std::nullopt, std::nullopt, 0xFFE040u), 7, 9);
  auto style = runtime::make<TextFormat>(std::nullopt, 8.0, 0xFF4040u, true, true);
  field->setTextFormat(style, 10, 14);
  field->set_x(3);
  field->set_y(1);
  stage->addChild(field);
  return stage;
}

constexpr const char* kReference = "tests/platform/lumo/text/references/text_field.png";

TEST(TextFieldPixelTest, TheSoftwareRendererDrawsTheTextAsCommitted) {
  auto stage = textStage();
  Frame frame = support::renderWithSoftware(*stage);
  Frame expected = support::reference(kReference, *frame);
  ASSERT_TRUE(expected);
  EXPECT_EQ(support::countDifferences("software", *frame, *expected, 0), 0);
  // Whatever the picture, the text is there: the pixel font's "O" fills whole pixels in white,
  // the gutter and the stage around it stay clear.
  int white = 0, yellow = 0, red = 0;
  for (int32_t y = 0; y < frame->get_height(); y++)
    for (int32_t x = 0; x < frame->get_width(); x++) {
      uint32_t p = frame->getPixel32(x, y);
      white += p == 0xFFFFFFFFu;
      yellow += p == 0xFFFFE040u;
      red += (p >> 16 & 0xFF) > 0xA0 && (p >> 8 & 0xFF) < 0x80;
    }
  EXPECT_GT(white, 40);
  EXPECT_GT(yellow, 10);
  EXPECT_GT(red, 5);
  for (int32_t x = 0; x < 96; x++) EXPECT_EQ(frame->getPixel32(x, 0), kBackground) << x;
  for (int32_t y = 0; y < 40; y++) EXPECT_EQ(frame->getPixel32(4, y), kBackground) << y;
}

TEST(TextFieldPixelTest, TheGlRendererDrawsTheSameTextWithinTwoPerChannel) {
  auto context = gltest::GlTestContext::open(96, 40);
  ASSERT_TRUE(context);
  auto stage = textStage();
  Frame gl = context->render(*stage);
  Frame expected = support::readPng(support::referencePath(kReference));
  ASSERT_TRUE(expected) << support::referencePath(kReference);
  EXPECT_EQ(support::countDifferences("GL", *gl, *expected, 2), 0);
  EXPECT_EQ(context->renderer().takeErrors(), "");
}

TEST(TextFieldPixelTest, TheBoxImageIsMadeAgainOnlyAfterAChange) {
  resources::registerEmbeddedResources();
  auto field = runtime::make<TextField>();
  field->set_text("abc");
  auto first = field->_image();
  ASSERT_TRUE(first);
  uint32_t version = first->textureVersion();
  EXPECT_EQ(field->_image()->textureVersion(), version);
  field->set_text("abd");
  EXPECT_NE(field->_image()->textureVersion(), version);
  EXPECT_EQ(field->_image()->get_width(), 100);
  field->set_width(0);
  EXPECT_FALSE(field->_image());  // an empty box draws nothing
}

} // namespace
