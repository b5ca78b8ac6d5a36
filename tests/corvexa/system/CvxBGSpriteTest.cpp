/*
 * Checks where the background colour of states and sub-states ends up in the two render modes.
 * Each test builds a GameHarness whose window type decides the mode: an OpenGL window gives tile
 * mode, no window gives blitting. In tile mode a sub-state paints a sprite of its own, which a
 * recording camera can observe; a plain state passes its colour to the camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxState.h"
#include "corvexa/CvxSubState.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/CvxBGSprite.h"
#include "lumo/display/BitmapData.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxCamera;
using corvexa::CvxG;
using corvexa::CvxSubState;
using corvexa::test::GameHarness;
using runtime::make;

// Remembers what it is handed instead of drawing.
struct RecordingCamera : CvxCamera {
  std::vector<std::string> draws;
  void drawPixels(const std::shared_ptr<corvexa::graphics::frames::CvxFrame>& frame,
                  const std::shared_ptr<lumo::display::BitmapData>& pixels, const lumo::geom::Matrix& matrix,
                  const std::shared_ptr<lumo::geom::ColorTransform>& transform, std::optional<lumo::display::BlendMode>,
                  bool smoothing, const std::shared_ptr<corvexa::graphics::tile::CvxGraphicsShader>&) override {
    // to_string writes six decimals, so a, d and tx of 640, 360 and 0 give "frame 640.000000
    // 360.000000 0.000000". The suffix " pixels" appears only when a bitmap is passed as well.
    draws.push_back((frame ? "frame " : "no frame ") + std::to_string(matrix.a) + " " + std::to_string(matrix.d) +
                    " " + std::to_string(matrix.tx) + (pixels ? " pixels" : ""));
  }
};

// The harness is a member, so its stage already exists when the constructor body starts the game.
struct TileModeTest : testing::Test {
  GameHarness harness{960, 540, std::string("opengl")};
  TileModeTest() { harness.start(1920, 1080, nullptr, 1.0, 60, 60, true); }
};

TEST_F(TileModeTest, ASubStatePaintsItsColourIntoItsBackgroundPixel) {
  ASSERT_TRUE(CvxG::renderTile);
  auto sub = make<CvxSubState>(0x80FF0000u);
  ASSERT_TRUE(sub->_bgSprite);
  EXPECT_EQ(sub->_bgSprite->get_pixels()->getPixel32(0, 0), 0x80FF0000u);
  sub->set_bgColor(0xFF00FF00u);
  EXPECT_EQ(sub->_bgSprite->get_pixels()->getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(sub->_bgSprite->scrollFactor->x, 0);
  EXPECT_EQ(sub->_bgSprite->scrollFactor->y, 0);
  sub->destroy();
  EXPECT_EQ(sub->_bgSprite, nullptr);
}

TEST_F(TileModeTest, EverySubStateGetsABackgroundGraphicOfItsOwn) {
  auto first = make<CvxSubState>();
  auto second = make<CvxSubState>();
  std::string firstKey = *first->_bgSprite->get_graphic()->key;
  std::string secondKey = *second->_bgSprite->get_graphic()->key;
  // The first key is the bare prefix; the second has to differ yet still begin with it, and its
  // exact ending is left open.
  EXPECT_EQ(firstKey, "bg_graphic_");
  EXPECT_NE(secondKey, firstKey);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
  EXPECT_EQ(secondKey.rfind("bg_graphic_", 0), 0u);
}

TEST_F(TileModeTest, TheBackgroundIsStretchedOverTheViewOfEveryVisibleCamera) {
  auto sub = make<CvxSubState>(0xFF000000u);
  // Both cameras have the same size and differ only in visibility, so an empty list on the hidden
  // one can only come from that.
  auto shown = make<RecordingCamera>(0, 0, 640, 360);
  auto hidden = make<RecordingCamera>(0, 0, 640, 360);
  hidden->set_visible(false);
  auto cameras = std::make_shared<corvexa::CvxCameraList>();
  cameras->push(shown);
  cameras->push(hidden);
  sub->_bgSprite->set_cameras(cameras);
  sub->draw();
  ASSERT_EQ(shown->draws.size(), 1u);
  // The scale equals the view size, which stretches a one-pixel frame over the whole view. The
  // missing " pixels" suffix also requires that the sprite hands over its frame alone.
  EXPECT_EQ(shown->draws[0], "frame " + std::to_string(shown->viewWidth) + " " + std::to_string(shown->viewHeight) +
                                 " 0.000000");
  EXPECT_TRUE(hidden->draws.empty());
}

TEST(BlitMode, ASubStateHasNoBackgroundSprite) {
  GameHarness harness(960, 540, std::nullopt);  // no window: blitting
  // make is enough here: the game's constructor runs CvxG::init, so the render mode is settled
  // without starting the game.
  harness.make(1920, 1080);
  ASSERT_TRUE(CvxG::renderBlit);
  auto sub = make<CvxSubState>(0xFF000000u);
  EXPECT_EQ(sub->_bgSprite, nullptr);
  EXPECT_EQ(sub->get_bgColor(), 0xFF000000u);
}

TEST(PlainState, ItsBackgroundColourIsTheCameras) {
  GameHarness harness;
  harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  auto state = harness.game->_state;
  EXPECT_EQ(state->get_bgColor(), 0xFF000000u);
  state->set_bgColor(0xFF123456u);
  EXPECT_EQ(CvxG::camera->bgColor, 0xFF123456u);
  // The request is carried out by the next frame. CvxG::camera is then read afresh, since the
  // switch replaces the camera.
  harness.game->_requestedState = make<corvexa::CvxState>();
  harness.frameAt(17);
  EXPECT_EQ(CvxG::camera->bgColor, 0xFF123456u);  // the new camera keeps the colour
}

} // namespace
