// Sprites taking turns among three sheets, overlapping, some turned or half transparent, drawn by
// the whole engine in tile mode: one batch, and the same pixels as the same sprites drawn in a batch
// each (a clear, tinted sprite between each two splits the batches and changes no pixel).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/software/SoftwareRenderer.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "corvexa/graphics/tile/CvxDrawBaseItem.h"
#include "corvexa/support/DrawFrame.h"
#include "corvexa/support/GameHarness.h"
#include "lumo/display/BitmapData.h"
#include "platform/backend/gl/GlTestContext.h"
#include "platform/support/ReferenceImages.h"
#include "platform/support/SurfaceBitmap.h"
#include "render/Surface.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::CvxSprite;
using lumo::display::BitmapData;
using Frame = std::shared_ptr<BitmapData>;

// A w × h sheet: a ramp of the given hue, translucent in its lower third, clear at its left column.
Frame sheet(int32_t width, int32_t height, uint32_t hue) {
  auto bitmap = runtime::make<BitmapData>(width, height, true, 0u);
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 1; x < width; x++) {
      uint32_t alpha = 3 * y < 2 * height ? 0xFFu : 0x90u;
      bitmap->setPixel32(x, y, alpha << 24 | (hue + static_cast<uint32_t>(x * 9 + y * 5)) % 0xFFFFFFu);
    }
  return bitmap;
}

class SheetScene {
public:
  explicit SheetScene(bool split) {
    harness_.start(480, 270, runtime::ClassRegistry::find("corvexa.CvxState"), 1.0, 60, 60, true);
    CvxG::camera->bgColor = 0xFF203040u;
    const Frame sheets[] = {sheet(16, 16, 0x4080C0u), sheet(24, 12, 0xC04020u), sheet(8, 20, 0x20C060u)};
    for (int32_t i = 0; i < 12; i++) {
      auto sprite = runtime::make<CvxSprite>(20 + i * 13, 30 + (i % 4) * 9);
      sprite->loadGraphic(sheets[i % 3]);
      if (i % 4 == 1) sprite->set_alpha(0.6);
      if (i % 5 == 2) sprite->set_angle(15);
      harness_.game->_state->add(sprite);
      if (!split || i == 11) continue;
      auto clear = runtime::make<CvxSprite>(100, 40);
      clear->loadGraphic(runtime::make<BitmapData>(4, 4, true, 0u));
      clear->color = 0x80FF80;
      clear->updateColorTransform();
      harness_.game->_state->add(clear);
    }
    testing_support::drawFrame(*harness_.game->_state);
    drawCalls = corvexa::graphics::tile::CvxDrawBaseItem::drawCalls;
  }

  Frame renderWithSoftware() {
    render::Surface surface;
    backend::software::SoftwareRenderer renderer(surface);
    harness_.stage->_render(renderer);
    return support::bitmapOf(surface);
  }
  lumo::display::Stage& stage() { return *harness_.stage; }

  int32_t drawCalls = 0;

private:
  corvexa::test::GameHarness harness_{480, 270, std::string("opengl")};
};

// One game at a time: the engine's state is global.
TEST(CvxCameraSheetsPixelTest, SpritesTakingTurnsAmongSheetsAreOneBatchThatDrawsAsABatchEach) {
  auto context = gltest::GlTestContext::open(480, 270);
  ASSERT_TRUE(context);
  Frame one, gl;
  {
    SheetScene together(false);
    EXPECT_EQ(together.drawCalls, 1);
    one = together.renderWithSoftware();
    gl = context->render(together.stage());
    EXPECT_EQ(context->renderer().takeErrors(), "");
  }
  EXPECT_NE(one->getPixel32(25, 35), 0xFF203040u);  // the first sprite shows
  EXPECT_EQ(support::countDifferences("GL one batch", *gl, *one, 2), 0);
  SheetScene apart(true);
  EXPECT_EQ(apart.drawCalls, 23);
  EXPECT_EQ(support::countDifferences("one batch against a batch each", *one, *apart.renderWithSoftware(), 0), 0);
}

} // namespace
