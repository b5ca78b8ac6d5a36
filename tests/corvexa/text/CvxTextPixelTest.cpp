// Two texts drawn by the whole engine in a game of 480 × 160 shown at its own size: the speed line
// at size 54 in the pixel font, and a smaller line with an outline. Tile mode is drawn by the
// software and the GL renderer, blit mode by the software renderer; the software frames must equal
// the committed PNG exactly, the GL frame comes within 2 per channel of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/software/SoftwareRenderer.h"
#include "render/Surface.h"
#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxState.h"
#include "corvexa/support/DrawFrame.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/text/CvxText.h"
#include "lumo/display/BitmapData.h"
#include "platform/backend/gl/GlTestContext.h"
#include "platform/support/ReferenceImages.h"
#include "platform/support/SurfaceBitmap.h"
#include "resources/EmbeddedResources.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::text::CvxText;
using corvexa::text::CvxTextBorderStyle;
using Frame = std::shared_ptr<lumo::display::BitmapData>;

class TextScene {
public:
  explicit TextScene(bool tiles) : harness_(480, 160, tiles ? std::optional<std::string>("opengl") : std::nullopt) {
    resources::registerEmbeddedResources();  // the pixel font
    harness_.start(480, 160, runtime::ClassRegistry::find("corvexa.CvxState"), 1.0, 60, 60, true);
    CvxG::camera->bgColor = 0xFF203040u;
    auto speed = runtime::make<CvxText>(8, 4, 0, std::string("CURRENT_SPEED: 0"), 54);
    auto outlined = runtime::make<CvxText>(16, 96, 0, std::string("Ozmira runs!"));
    outlined->setFormat(std::nullopt, 32, 0xFFFFD040u, std::nullopt, CvxTextBorderStyle::OUTLINE, 0xFF802020u);
    outlined->set_borderSize(2);
    harness_.game->_state->add(speed);
    harness_.game->_state->add(outlined);
    testing_support::drawFrame(*harness_.game->_state);
  }

  lumo::display::Stage& stage() { return *harness_.stage; }

  Frame renderWithSoftware() {
    render::Surface surface;
    backend::software::SoftwareRenderer renderer(surface);
    harness_.stage->_render(renderer);
    return support::bitmapOf(surface);
  }

private:
  corvexa::test::GameHarness harness_;
};

constexpr const char* kPicture = "tests/corvexa/references/text_scene.png";

// Whole-pixel text at scale 1 gives the same pixels in both modes, so one picture serves all three.
TEST(CvxTextPixelTest, TheSoftwareRendererDrawsTheTextsAsCommittedInBothModes) {
  Frame tiles = TextScene(true).renderWithSoftware();
  Frame expected = support::reference(kPicture, *tiles);
  ASSERT_TRUE(expected);
  EXPECT_EQ(support::countDifferences("tiles", *tiles, *expected, 0), 0);
  Frame blit = TextScene(false).renderWithSoftware();
  EXPECT_EQ(support::countDifferences("blit", *blit, *expected, 0), 0);
}

TEST(CvxTextPixelTest, TheGlRendererDrawsTheTextsWithinTwoPerChannel) {
  auto context = gltest::GlTestContext::open(480, 160);
  ASSERT_TRUE(context);
  TextScene scene(true);
  Frame gl = context->render(scene.stage());
  Frame expected = support::readPng(support::referencePath(kPicture));
  ASSERT_TRUE(expected);
  EXPECT_EQ(support::countDifferences("GL tiles", *gl, *expected, 2), 0);
  EXPECT_EQ(context->renderer().takeErrors(), "");
}

} // namespace
