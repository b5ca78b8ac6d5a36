/*
 * Sends mouse events and pointer positions into a running game and checks the buttons, the wheel,
 * the coordinates, the swipes and the two cursors. Button states are read after game.step(), while
 * the wheel can also be read straight after its event, so the number and place of the steps are
 * part of each case. The pointer, the system cursor and the CvxG members are shared by the whole
 * process. The last test builds its own harness because it must act before the game starts.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/CvxSwipe.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "corvexa/input/mouse/CvxMouseButton.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Stage.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/ClassRegistry.h"

namespace {

using corvexa::CvxG;
using corvexa::input::CvxInput;
using corvexa::input::mouse::CvxMouse;
using lumo::events::MouseEvent;

class MouseTest : public testing::Test {
protected:
  corvexa::test::InputGame game;
  // Looks the mouse up on each call, so it follows a mouse put in place with set_mouse.
  CvxMouse& mouse() { return *CvxG::get_mouse(); }
  void pointAt(double x, double y) { lumo::display::Stage::_setPointer(x, y); }
  // SDL_QUERY returns the cursor state without changing it.
  bool systemCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
};

TEST_F(MouseTest, TheWheelLastsOneStepAndTheLaterDeltaWins) {
  game.mouse(MouseEvent::MOUSE_WHEEL, 3);
  // The deltas are not summed: 3 and -1 give -1, not 2.
  game.mouse(MouseEvent::MOUSE_WHEEL, -1);
  game.step();
  EXPECT_EQ(mouse().wheel, -1);
  game.step();
  EXPECT_EQ(mouse().wheel, 0);
  mouse().enabled = false;
  game.mouse(MouseEvent::MOUSE_WHEEL, 2);
  // Read without a step: an accepted event writes wheel at once, as the 2 after reset shows below.
  EXPECT_EQ(mouse().wheel, 0);
  mouse().enabled = true;
  game.mouse(MouseEvent::MOUSE_WHEEL, 2);
  mouse().reset();
  EXPECT_EQ(mouse().wheel, 2);  // reset keeps the wheel
}

TEST_F(MouseTest, LeavingTheWindowReleasesRightAndMiddleButNotLeft) {
  game.mouse(MouseEvent::MOUSE_DOWN);
  game.mouse(MouseEvent::MIDDLE_MOUSE_DOWN);
  game.mouse(MouseEvent::RIGHT_MOUSE_DOWN);
  // Two steps take the buttons from JUST_PRESSED to PRESSED, so the leave event meets held
  // buttons.
  game.step();
  game.step();
  game.mouse(lumo::events::Event::MOUSE_LEAVE);
  game.step();
  EXPECT_EQ(mouse()._leftButton->current, CvxInput::PRESSED);
  EXPECT_EQ(mouse()._middleButton->current, CvxInput::JUST_RELEASED);
  EXPECT_EQ(mouse()._rightButton->current, CvxInput::JUST_RELEASED);
  // Still held after the leave, the left button ends with its own release event.
  game.mouse(MouseEvent::MOUSE_UP);
  game.step();
  EXPECT_EQ(mouse()._leftButton->current, CvxInput::JUST_RELEASED);
}

TEST_F(MouseTest, AClickBetweenTwoStepsIsSeenAndRecordsItsSwipe) {
  // With a scale of 1 the mouse positions equal the pointer positions used below.
  CvxG::scaleMode->scale->set(1, 1);
  pointAt(40, 30);
  game.step();
  game.mouse(MouseEvent::MOUSE_DOWN);
  // The release arrives before the press has been through a step, so it has to wait: one step
  // shows JUST_PRESSED, the following one JUST_RELEASED.
  game.mouse(MouseEvent::MOUSE_UP);
  game.step();
  EXPECT_EQ(mouse()._leftButton->current, CvxInput::JUST_PRESSED);
  EXPECT_EQ(mouse()._leftButton->justPressedTimeInTicks, CvxG::game->ticks);
  // Saved now, because ticks moves on with the next step.
  const int32_t pressTicks = CvxG::game->ticks;
  pointAt(90, 70);
  std::shared_ptr<corvexa::input::CvxSwipe> kept;  // the list is emptied at the end of the step
  // The listener must be in place before the step that makes the swipe; copying the pointer keeps
  // the swipe readable after the list is emptied.
  CvxG::signals->postUpdate->add([&] {
    if (CvxG::swipes->length() == 1) kept = (*CvxG::swipes)[0];
  });
  game.step();
  EXPECT_EQ(mouse()._leftButton->current, CvxInput::JUST_RELEASED);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->ID, -1);
  EXPECT_EQ(kept->startPosition->x, 40);
  EXPECT_EQ(kept->startPosition->y, 30);
  EXPECT_EQ(kept->endPosition->x, 90);
  EXPECT_EQ(kept->endPosition->y, 70);
  EXPECT_EQ(kept->_startTimeInTicks, pressTicks);
  EXPECT_GT(kept->_endTimeInTicks, pressTicks);
  EXPECT_EQ(CvxG::swipes->length(), 0);  // emptied after the step
}

TEST_F(MouseTest, PositionsFollowThePointerDividedByTheScale) {
  CvxG::scaleMode->scale->set(2, 2);
  // 301 / 2 = 150.5 and 41 / 2 = 20.5 lose their fractions, which gives 150 and 20.
  pointAt(301, 41);
  game.step();
  EXPECT_EQ(mouse()._globalScreenX, 150);
  EXPECT_EQ(mouse()._globalScreenY, 20);
  EXPECT_EQ(mouse().x, 150);
  EXPECT_EQ(mouse().screenX, 150);
  EXPECT_EQ(mouse().cursorContainer->get_x(), 301);  // the cursor container is not divided
  // 341 / 2 becomes 170, so the movement is 170 - 150 = 20.
  pointAt(341, 41);
  game.step();
  EXPECT_EQ(mouse().x - mouse()._prevX, 20);  // the movement of the latest step
  EXPECT_EQ(mouse()._prevX, 150);
}

TEST_F(MouseTest, DisabledButtonsIgnoreTheirEvents) {
  mouse().enabled = false;
  game.mouse(MouseEvent::MOUSE_DOWN);
  game.step();
  EXPECT_EQ(mouse()._leftButton->current, CvxInput::RELEASED);
}

TEST_F(MouseTest, FocusShowsTheSystemCursorAndComesBackToTheMode) {
  // The game start loaded the engine cursor; back from the system cursor, it shows again.
  ASSERT_TRUE(mouse()._cursor);
  EXPECT_TRUE(systemCursorShown());
  mouse().set_useSystemCursor(false);
  EXPECT_TRUE(mouse().cursorContainer->get_visible());
  EXPECT_FALSE(systemCursorShown());
  // The button is held down when the focus goes, to show that no press survives the change.
  game.mouse(MouseEvent::MOUSE_DOWN);
  game.step();
  game.harness.deactivate();
  EXPECT_TRUE(systemCursorShown());
  EXPECT_FALSE(mouse().cursorContainer->get_visible());
  EXPECT_FALSE(mouse().get_visible());
  game.harness.activate();
  // RELEASED without a step in between, and not JUST_RELEASED: the focus change drops the press
  // instead of reporting a release.
  EXPECT_EQ(mouse()._leftButton->current, CvxInput::RELEASED);
  EXPECT_TRUE(mouse().get_visible());
  EXPECT_TRUE(mouse().cursorContainer->get_visible());
  EXPECT_FALSE(systemCursorShown());
  mouse().set_useSystemCursor(true);
  EXPECT_TRUE(systemCursorShown());
  EXPECT_FALSE(mouse().cursorContainer->get_visible());
  mouse().set_visible(false);
  EXPECT_FALSE(systemCursorShown());  // hiding hides the system cursor too
  mouse().set_visible(true);
  EXPECT_TRUE(systemCursorShown());
}

TEST_F(MouseTest, LoadShowsTheGivenPicturesAtTheOffset) {
  auto pixels = runtime::make<lumo::display::BitmapData>(5, 6);
  mouse().load(pixels, 2, -3, 4);
  ASSERT_EQ(mouse().cursorContainer->get_numChildren(), 1);
  EXPECT_EQ(mouse()._cursor->get_bitmapData(), pixels);
  EXPECT_EQ(mouse()._cursor->get_x(), -3);
  EXPECT_EQ(mouse()._cursor->get_scaleY(), 2);
  // A missing asset still replaces the old picture: one child stays, with no pixels.
  mouse().load(std::string("no/such/asset.png"));
  EXPECT_EQ(mouse().cursorContainer->get_numChildren(), 1);
  EXPECT_EQ(mouse()._cursor->get_bitmapData(), nullptr);
  mouse().load();
  ASSERT_TRUE(mouse()._cursor->get_bitmapData());
  EXPECT_EQ(mouse()._cursor->get_bitmapData()->get_width(), 24);
  EXPECT_EQ(mouse()._cursor->get_bitmapData()->get_height(), 32);
  EXPECT_NE(mouse()._cursor->get_bitmapData()->getPixel32(0, 0) >> 24, 0u);  // the tip
}

TEST_F(MouseTest, AReplacedMouseNoLongerListens) {
  auto old = CvxG::get_mouse();
  auto replacement = runtime::make<CvxMouse>(runtime::make<lumo::display::Sprite>());
  CvxG::set_mouse(replacement);
  // The replaced mouse has already let go of its left button when set_mouse returns.
  EXPECT_FALSE(old->_leftButton);
  game.mouse(MouseEvent::MOUSE_DOWN);
  game.mouse(MouseEvent::MOUSE_WHEEL, 1);
  game.step();
  EXPECT_EQ(old->wheel, 0);
  EXPECT_EQ(replacement->_leftButton->current, CvxInput::JUST_PRESSED);
  CvxG::signals->postGameStart->dispatch();  // reaches only the listed mouse
}

// Before the game starts, system-cursor mode never makes the engine cursor.
TEST(MouseBeforeTheGame, TheSystemCursorModeLoadsNoImage) {
  // The harness is used directly, so that the mode can be set between making the game and
  // addToStage, which starts it.
  corvexa::test::GameHarness harness;
  harness.make(1920, 1080, runtime::ClassRegistry::find("corvexa.CvxState"), 1.0, 50, 50, true);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);  // the mouse hides it when made
  CvxG::get_mouse()->set_useSystemCursor(true);
  harness.addToStage();
  EXPECT_FALSE(CvxG::get_mouse()->_cursor);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_FALSE(CvxG::get_mouse()->cursorContainer->get_visible());
}

} // namespace
