/*
 * Checks how debugger tooltips are sized, registered and placed. A TooltipOverlay measures its
 * text to build a box with a shadow line, and Tooltip keeps the overlays in a static list inside
 * one container. Pointer events on the owner show, place and hide the overlay, which is kept
 * within the stage's right edge. Expected sizes come from the measured text, so they hold for
 * whatever the font yields.
 */
#include <gtest/gtest.h>

#include <memory>

#include "corvexa/system/debug/DebugStage.h"
#include "corvexa/system/debug/Tooltip.h"
#include "corvexa/system/debug/TooltipOverlay.h"
#include "lumo/Lib.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/MovieClip.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace {

using corvexa::system::debug::Tooltip;
using corvexa::system::debug::TooltipOverlay;
using lumo::display::Bitmap;
using lumo::display::BitmapData;
using runtime::make;

struct TooltipTest : testing::Test {
  corvexa::test::DebugStage debug;
};

TEST_F(TooltipTest, TheBoxFollowsTheTextOrTheRequestedSizeWithAShadowLineUnderIt) {
  // No owner and no size: the box takes the text's own width and height plus 8 on each axis.
  auto free = make<TooltipOverlay>(nullptr, "Pointer");
  const int32_t textWidth = free->textField->get_textWidth();
  const int32_t textHeight = free->textField->get_textHeight();
  ASSERT_GT(textWidth, 0);
  EXPECT_EQ(free->get_boxWidth(), textWidth + 8);
  EXPECT_EQ(free->get_boxHeight(), textHeight + 8);
  EXPECT_EQ(free->textField->get_x(), 2);
  EXPECT_EQ(free->textField->get_y(), 1);
  EXPECT_EQ(free->get_shadow()->get_y(), free->get_boxHeight());
  EXPECT_EQ(free->get_shadow()->get_height(), 2);
  EXPECT_FALSE(free->get_visible());

  // Only the width is given. It grows by the same 8 to 108 and makes the text wrap, and the height
  // of 0 means that it follows the wrapped lines.
  auto sized = make<TooltipOverlay>(nullptr, "a longer text that has to wrap at some point", 100, 0);
  EXPECT_EQ(sized->get_boxWidth(), 108);
  EXPECT_TRUE(sized->textField->get_wordWrap());
  EXPECT_EQ(sized->textField->get_width(), 108);
  EXPECT_EQ(sized->get_boxHeight(), sized->textField->get_textHeight() + 8);
  EXPECT_GT(sized->textField->get_numLines(), 1);
  // A negative width counts as not given, like 0.
  EXPECT_EQ(make<TooltipOverlay>(nullptr, "Pointer", -5, 0)->get_boxWidth(), textWidth + 8);
}

TEST_F(TooltipTest, TheRegistryHasAContainerBeforeTheFirstTooltip) {
  auto owner = make<Bitmap>(make<BitmapData>(10, 10));
  auto tooltip = Tooltip::add(owner, "Mover (Shift)");
  // The fixture cleared the container, so add has to make one itself.
  ASSERT_TRUE(Tooltip::container());
  EXPECT_EQ(tooltip->get_parent(), Tooltip::container());
  EXPECT_EQ(Tooltip::tooltips()->get(Tooltip::tooltips()->length() - 1), tooltip);
}

TEST_F(TooltipTest, ItShowsAtThePointerInsideTheStageAndOnlyTheFirstOverPlacesIt) {
  auto& stage = debug.stage();
  stage._resize(800, 600);
  // The container must be on the stage, as the tooltip is its child and not the owner's.
  lumo::Lib::current->addChild(Tooltip::container());
  auto owner = make<Bitmap>(make<BitmapData>(20, 20));
  owner->set_x(780);
  lumo::Lib::current->addChild(owner);
  auto tooltip = Tooltip::add(owner, "Transform");
  const double width = tooltip->get_width();

  // The tooltip goes 10 right of and 10 below the pointer: 795 + 10 = 805 is past the stage and
  // gets pulled back, while 10 + 10 = 20 fits.
  debug.move(795, 10);
  ASSERT_TRUE(tooltip->get_visible());
  EXPECT_EQ(tooltip->get_x(), 800 - width);  // placed at 805, then moved left onto the stage
  EXPECT_EQ(tooltip->get_y(), 20);
  tooltip->handleMouseEvents(*make<lumo::events::MouseEvent>("mouseOver", true, false, 0, 0, 781, 2));
  EXPECT_EQ(tooltip->get_x(), 800 - width);  // a second "mouseOver" does not move it
  debug.move(100, 300);
  EXPECT_FALSE(tooltip->get_visible());
  // After a leave the next over places it afresh, seen in y: 5 + 10 = 15 instead of 20.
  debug.move(785, 5);
  EXPECT_EQ(tooltip->get_x(), 800 - width);
  EXPECT_EQ(tooltip->get_y(), 15);
}

TEST_F(TooltipTest, ATooltipWiderThanTheStageEndsAtItsRightEdge) {
  debug.stage()._resize(50, 600);
  auto tooltip = make<TooltipOverlay>(nullptr, "far too wide for this stage", 200, 0);
  tooltip->setVisible(true);
  // Aligning to the right edge wins over staying right of 0: a box of 200 + 8 on a stage of 50
  // starts well off the left side.
  EXPECT_EQ(tooltip->get_x(), 50 - tooltip->get_width());
  EXPECT_LT(tooltip->get_x(), 0);
}

} // namespace
