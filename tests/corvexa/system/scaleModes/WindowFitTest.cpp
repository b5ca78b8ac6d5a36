/*
 * Runs the game in a hidden window of its own and checks that the 1920 x 1080 scene fills 960 x
 * 540 at half size. The fixture builds the application, the window and the game in that order and
 * ticks once before a test looks at anything. The test first compares the numbers of the scale
 * mode, then paints the camera's canvas and reads single pixels back from a drawn picture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "kiln/Clock.h"
#include "kiln/app/Window.h"
#include "kiln/app/WindowAttributes.h"
#include "lumo/Lib.h"
#include "lumo/display/Application.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Stage.h"
#include "runtime/Dyn.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using runtime::make;

// The game of this system in its real 960 x 540 window, hidden.
class WindowFitTest : public testing::Test {
protected:
  void SetUp() override {
    CvxG::initStatics();
    CvxG::resetStatics();
    runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
    // Has to be set before createWindow, which takes the attributes as they are at that moment.
    attributes.setField("hidden", true);
    app = make<lumo::display::Application>();
    app->createWindow(attributes);
    game = make<corvexa::CvxGame>(1920, 1080, nullptr, 1.0, 60, 60, true);
    lumo::Lib::current->addChild(game);
    app->tick();
  }
  void TearDown() override {
    // Undoes the setup in reverse: the game leaves the display list before the statics are reset
    // and the window closes. The null checks cover a setup that stopped halfway.
    if (game) lumo::Lib::current->removeChild(game);
    game = nullptr;
    CvxG::resetStatics();
    if (app && app->window) app->window->close();
    lumo::Lib::current = nullptr;
  }

  // Declared first and therefore destroyed last, after the application and the game.
  kiln::ManualClock clock;
  std::shared_ptr<lumo::display::Application> app;
  std::shared_ptr<corvexa::CvxGame> game;
};

TEST_F(WindowFitTest, TheSceneShowsAtHalfSizeWithoutMargins) {
  auto stage = app->stage();
  ASSERT_EQ(stage->get_stageWidth(), 960);
  ASSERT_EQ(stage->get_stageHeight(), 540);
  ASSERT_TRUE(CvxG::renderTile);  // an OpenGL window
  auto& mode = *CvxG::scaleMode;
  EXPECT_EQ(mode.gameSize->x, 960);
  EXPECT_EQ(mode.gameSize->y, 540);
  EXPECT_EQ(mode.scale->x, 0.5);
  EXPECT_EQ(mode.scale->y, 0.5);
  EXPECT_EQ(mode.offset->x, 0);
  EXPECT_EQ(mode.offset->y, 0);
  EXPECT_EQ(game->get_x(), 0);
  EXPECT_EQ(game->get_y(), 0);

  // Paint the whole scene in the default camera: left half red, right half blue,
  // the last scene row green, and read the window's picture back.
  auto canvas = CvxG::camera->canvas->get_graphics();
  canvas->beginFill(0xFF0000);
  canvas->drawRect(0, 0, 960, 1080);
  canvas->beginFill(0x0000FF);
  canvas->drawRect(960, 0, 960, 1080);
  canvas->beginFill(0x00FF00);
  // Two scene rows, 1078 and 1079, shrink to exactly one window row, 539. A vertical shift of one
  // pixel would show up in the checks on the bottom rows.
  canvas->drawRect(0, 1078, 1920, 2);
  canvas->beginFill(0xFFFF00);
  canvas->drawRect(1920, 0, 100, 1080);  // outside the scene: clipped away
  canvas->endFill();
  // The picture starts fully transparent, so a margin that nothing painted would read as 0 and not
  // as one of the colours.
  auto picture = make<lumo::display::BitmapData>(960, 540, true, 0);
  picture->draw(std::static_pointer_cast<lumo::display::DisplayObject>(lumo::Lib::current));
  EXPECT_EQ(picture->getPixel32(0, 0), 0xFFFF0000u);
  // The colours meet at scene column 960, which is window column 480, so 479 must still be pure
  // red and 480 pure blue with no blending between them.
  EXPECT_EQ(picture->getPixel32(479, 300), 0xFFFF0000u);
  EXPECT_EQ(picture->getPixel32(480, 300), 0xFF0000FFu);
  EXPECT_EQ(picture->getPixel32(959, 0), 0xFF0000FFu);  // no margin right
  EXPECT_EQ(picture->getPixel32(0, 539), 0xFF00FF00u);  // no margin below
  EXPECT_EQ(picture->getPixel32(959, 539), 0xFF00FF00u);
  // Window row 538 covers scene rows 1076 and 1077, just above the green band.
  EXPECT_EQ(picture->getPixel32(300, 538), 0xFFFF0000u);
}

} // namespace
