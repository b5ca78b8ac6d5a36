/*
 * Exercises the debugger's small icon button with pointer events that travel through the stage, so
 * hit testing decides whether the button hears them. A click needs a press and a release on the
 * button; the press is remembered in between. The tests follow that memory through disabling,
 * releases elsewhere and destroy, and read the outcome from alpha, the toggled flag and the click
 * counter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "corvexa/system/debug/DebugGraphics.h"
#include "corvexa/system/debug/DebugStage.h"
#include "corvexa/system/ui/CvxSystemButton.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "runtime/Make.h"

namespace {

using corvexa::system::ui::CvxSystemButton;
using runtime::make;

// An 8 × 8 button at (100, 100), and how often it was clicked.
struct SystemButtonTest : testing::Test {
  corvexa::test::DebugStage debug;
  int clicks = 0;

  std::shared_ptr<CvxSystemButton> button(bool toggleMode, bool withHandler = true) {
    // The handler captures the fixture, which owns the counter, so a button must not be clicked
    // after its test has ended.
    auto made = make<CvxSystemButton>(make<corvexa::system::debug::GraphicCloseButton>(0, 0),
                                      withHandler ? CvxSystemButton::Handler([this] { ++clicks; }) : nullptr,
                                      toggleMode);
    made->set_x(100);
    made->set_y(100);
    lumo::Lib::current->addChild(made);
    return made;
  }
  void clickOn() {
    debug.move(104, 104);
    debug.down(104, 104);
    debug.up(104, 104);
  }
};

TEST_F(SystemButtonTest, HoverClickAndLeaveMoveAlphaAndToggleAsTheModeSays) {
  struct Case {
    bool toggleMode;
    double hovered, clicked, left;
  };
  // A hover takes 0.2 off alpha and a leave gives it back: 1, 0.8, 1 in plain mode. In toggle mode
  // the click sets 0.3, so the leave ends at 0.3 + 0.2 = 0.5.
  for (const Case& c : {Case{true, 0.8, 0.3, 0.5}, Case{false, 0.8, 0.8, 1}}) {
    auto b = button(c.toggleMode);
    debug.move(104, 104);
    EXPECT_DOUBLE_EQ(b->get_alpha(), c.hovered);
    debug.down(104, 104);
    debug.up(104, 104);
    EXPECT_TRUE(b->get_toggled());
    EXPECT_DOUBLE_EQ(b->get_alpha(), c.clicked);
    debug.move(300, 300);
    EXPECT_DOUBLE_EQ(b->get_alpha(), c.left);
    // Both cases put their button at the same place; the first must go before the second is
    // clicked. The total of 2 is one click for each.
    lumo::Lib::current->removeChild(b);
  }
  EXPECT_EQ(clicks, 2);
}

TEST_F(SystemButtonTest, AlphaStaysWithinOneAndAButtonWithoutHandlerStillToggles) {
  auto b = button(false, false);
  // Without a cap the leave would add 0.2 to an alpha that is already 1.
  b->onMouseOut(*make<lumo::events::Event>("mouseOut"));  // a leave without a hover
  EXPECT_EQ(b->get_alpha(), 1);
  clickOn();
  EXPECT_TRUE(b->get_toggled());
  EXPECT_EQ(clicks, 0);
}

TEST_F(SystemButtonTest, ADisabledButtonRecordsAPressThatTheFirstReleaseAfterEnablingCompletes) {
  auto b = button(true);
  b->enabled = false;
  debug.move(104, 104);
  debug.down(104, 104);
  EXPECT_EQ(b->get_alpha(), 1);
  debug.up(104, 104);
  EXPECT_FALSE(b->get_toggled());
  EXPECT_EQ(clicks, 0);
  b->enabled = true;
  // No new press comes before this release: the one made while disabled is still remembered, and
  // the release in between did not clear it.
  debug.up(104, 104);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b->get_toggled());
}

TEST_F(SystemButtonTest, AReleaseElsewhereForgetsThePress) {
  auto b = button(false);
  debug.move(104, 104);
  debug.down(104, 104);
  debug.move(300, 300);
  debug.up(300, 300);
  debug.down(300, 300);  // a press that starts away from the button
  debug.move(104, 104);
  // Only the release happens on the button, and the earlier press was dropped by the release at
  // 300, so nothing is clicked.
  debug.up(104, 104);
  EXPECT_EQ(clicks, 0);
  clickOn();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SystemButtonTest, DestroyStopsListeningAndKeepsTheIcon) {
  auto b = button(false);
  b->destroy();
  clickOn();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b->get_alpha(), 1);
  EXPECT_EQ(b->get_numChildren(), 1);
}

} // namespace
