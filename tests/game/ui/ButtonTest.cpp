/*
 * Checks the game's buttons with a simulated pointer: what counts as a click, how large the
 * clickable area is, how the alpha follows the pointer and how a toggle reports its state. A test
 * places a button in the running state, moves the pointer, queues mouse events and steps the game,
 * since buttons react only when they are updated. Callbacks count or record the clicks. The last
 * tests check that a press reaches the character as well as a button, and how a held mouse is
 * reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxState.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "game/Ozmi.h"
#include "game/support/GameFiles.h"
#include "game/ui/BasicButton.h"
#include "game/ui/InteractionUtils.h"
#include "game/ui/TextButton.h"
#include "game/ui/ToggleButton.h"
#include "lumo/display/Stage.h"

namespace {

using corvexa::CvxG;
using corvexa::CvxSprite;
using game::ui::BasicButton;
using game::ui::Button;
using game::ui::TextButton;
using game::ui::ToggleButton;
using lumo::events::MouseEvent;

class ButtonTest : public testing::Test {
protected:
  // The game's files are loaded before the game is built. A scale of 1 makes pointer positions
  // equal to game positions, so the tests can use plain coordinates.
  ButtonTest() : game((game_test::gameFiles(), 50)) { CvxG::scaleMode->scale->set(1, 1); }

  template <class T>
  std::shared_ptr<T> place(std::shared_ptr<T> button, double x, double y) {
    button->set_x(x);
    button->set_y(y);
    // Only a button that is in the state gets updated by the game's steps.
    game.harness.game->_state->add(button);
    return button;
  }
  std::shared_ptr<Button> button(double x, double y, const BasicButton::Callback& onClick) {
    auto square = runtime::make<CvxSprite>();
    // A 60 × 40 square makes a button of 100 × 80, because the margin adds 20 on each side.
    square->makeGraphic(60, 40, 0xFF3366CC);
    return place(runtime::make<Button>(square, onClick), x, y);
  }
  void pointAt(double x, double y) { lumo::display::Stage::_setPointer(x, y); }
  // Press at one point and release at another, a step apart.
  void drag(double fromX, double fromY, double toX, double toY) {
    pointAt(fromX, fromY);
    game.step();
    game.mouse(MouseEvent::MOUSE_DOWN);
    game.step();
    // The pointer moves before the release is queued, so the step that handles the release already
    // sees the new position.
    pointAt(toX, toY);
    game.mouse(MouseEvent::MOUSE_UP);
    game.step();
  }

  corvexa::test::InputGame game;
};

TEST_F(ButtonTest, AClickIsAReleaseOverTheButtonWhereverThePressBegan) {
  // The button spans x 100 to 200. A press at 500 released at 110 therefore clicks, while a press
  // at 110 released at 500 doesn't.
  const struct {
    double fromX, toX;
    bool clicks;
  } cases[] = {{500, 110, true}, {110, 500, false}, {110, 150, true}, {500, 600, false}};
  for (const auto& c : cases) {
    int clicks = 0;
    auto b = button(100, 100, [&] { clicks++; });  // 100 × 80 with its margin
    drag(c.fromX, 120, c.toX, 120);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.fromX << " to " << c.toX;
    game.step();
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << "one release, one click";
    // The callback refers to this round's counter, which is gone after the round, and the next
    // round puts its button in the same place. This one must stop reacting first.
    b->kill();
  }
}

TEST_F(ButtonTest, EdgesCountAsInsideAndTheAlphaShowsThePointer) {
  int clicks = 0;
  auto b = button(100, 100, [&] { clicks++; });
  EXPECT_EQ(b->get_width(), 100);
  EXPECT_EQ(b->get_height(), 80);
  // The right edge is 100 + 100 = 200 and the bottom 100 + 80 = 180, and both still count as
  // inside. One pixel further is outside.
  const struct {
    double x, y, alpha;
  } cases[] = {{100, 100, 1.0}, {200, 180, 1.0}, {201, 180, 0.8}, {200, 181, 0.8}, {99, 140, 0.8}};
  for (const auto& c : cases) {
    pointAt(c.x, c.y);
    game.step();
    EXPECT_DOUBLE_EQ(b->get_alpha(), c.alpha) << c.x << ", " << c.y;
  }
  drag(150, 140, 150, 140);
  EXPECT_EQ(clicks, 1);
  EXPECT_DOUBLE_EQ(b->get_alpha(), 0.8);  // in the step of the click
  game.step();
  EXPECT_DOUBLE_EQ(b->get_alpha(), 1.0);
  EXPECT_DOUBLE_EQ(b->spr->get_alpha(), 1.0);
}

TEST_F(ButtonTest, OverlappingButtonsBothClickInUpdateOrderAndAMissClicksNone) {
  // The first button covers x 100 to 200 and y 100 to 180, the second x 150 to 250 and y 120 to
  // 200. The point (170, 150) lies in both, and neither keeps the click from the other.
  std::vector<int> order;
  button(100, 100, [&] { order.push_back(1); });
  button(150, 120, [&] { order.push_back(2); });
  drag(170, 150, 170, 150);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  drag(900, 900, 900, 900);
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(ButtonTest, ATextButtonIsItsTextPlusFortyRoundedUpAndItsMarginClicks) {
  int clicks = 0;
  auto b = place(runtime::make<TextButton>("CREDITS", 40, [&] { clicks++; }), 20, 970);
  EXPECT_EQ(b->txt, b->spr);
  EXPECT_EQ(b->get_width(), std::ceil(b->txt->get_width() + 40));
  EXPECT_EQ(b->get_height(), std::ceil(b->txt->get_height() + 40));
  // The text sits half of the forty in from the button's corner: 20 + 20 = 40 across and 970 + 20
  // = 990 down. The click at (21, 971) below thus hits only the margin.
  EXPECT_EQ(b->txt->get_x(), 40);
  EXPECT_EQ(b->txt->get_y(), 990);
  drag(21, 971, 21, 971);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AToggleFlipsItsFrameAndReportsTheNewState) {
  auto icon = runtime::make<CvxSprite>();
  icon->loadGraphic(std::string("assets/images/volume.png"), true, 80, 80);
  std::vector<bool> reported;
  auto toggle = place(runtime::make<ToggleButton>(icon, [&](bool checked) { reported.push_back(checked); }, false), 0, 0);
  EXPECT_FALSE(toggle->get_checked());
  drag(60, 60, 60, 60);
  EXPECT_EQ(icon->animation->get_frameIndex(), 1);
  drag(60, 60, 60, 60);
  EXPECT_EQ(icon->animation->get_frameIndex(), 0);
  EXPECT_EQ(reported, (std::vector<bool>{true, false}));
  // Setting the state from code changes the frame but doesn't call the callback, so the list keeps
  // its two entries.
  EXPECT_TRUE(toggle->set_checked(true));
  EXPECT_EQ(icon->animation->get_frameIndex(), 1);
  EXPECT_EQ(reported.size(), 2u);
}

TEST_F(ButtonTest, ClickingAButtonAlsoMakesTheCharacterJump) {
  auto ozmi = runtime::make<game::Ozmi>(818, 29);
  game.harness.game->_state->add(ozmi);
  int clicks = 0;
  button(100, 100, [&] { clicks++; });
  pointAt(120, 120);
  game.step();
  game.mouse(MouseEvent::MOUSE_DOWN);
  game.step();
  // She jumps on the press, while the button still waits for the release.
  EXPECT_EQ(ozmi->animation->get_name(), "jump");
  game.mouse(MouseEvent::MOUSE_UP);
  game.step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HeldIsPressedOrJustPressed) {
  game.step();
  EXPECT_FALSE(game::ui::InteractionUtils::isHeld());
  game.mouse(MouseEvent::MOUSE_DOWN);
  game.step();
  // In this step the mouse is just pressed and in the next one merely still pressed; both must
  // count as held.
  EXPECT_TRUE(game::ui::InteractionUtils::isHeld());
  game.step();
  EXPECT_TRUE(game::ui::InteractionUtils::isHeld());
  game.mouse(MouseEvent::MOUSE_UP);
  game.step();
  EXPECT_FALSE(game::ui::InteractionUtils::isHeld());
}

} // namespace
