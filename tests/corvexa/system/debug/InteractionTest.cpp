/*
 * Tests the debugger's tool window as a whole: its buttons, the custom cursor, pointer and key
 * state, and the tools that act on selectedItems. Input goes through the stage and the game, as it
 * would in play, and setActiveTool is called directly where the button itself does not matter. At
 * most one tool is active, and choosing it again switches it off. Several outcomes also depend on
 * CvxG::debugger->visible, a shared flag that is separate from the fixture's own debugger sprite,
 * so tests that set it also set it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "corvexa/system/debug/CvxDebugger.h"
#include "corvexa/system/debug/DebugStage.h"
#include "corvexa/system/debug/interaction/Interaction.h"
#include "corvexa/system/debug/interaction/tools/Eraser.h"
#include "corvexa/system/debug/interaction/tools/Transform.h"
#include "corvexa/system/frontEnds/DebuggerFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "lumo/Lib.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/MovieClip.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::CvxObject;
using corvexa::CvxSprite;
using corvexa::system::debug::CvxDebugger;
using corvexa::system::debug::interaction::Interaction;
using corvexa::system::debug::interaction::tools::Tool;
using runtime::make;

// A "Tools" window in a debugger sprite on the stage, its pointer listeners hooked.
struct InteractionTest : testing::Test {
  // Declared first, so the game exists before the debugger and the tools are built and is
  // destroyed after them.
  corvexa::test::DebugStage debug;
  std::shared_ptr<CvxDebugger> debugger = make<CvxDebugger>();
  std::shared_ptr<Interaction> tools;

  InteractionTest() {
    lumo::Lib::current->addChild(debugger);
    tools = make<Interaction>(debugger);
    debugger->addChild(tools);
    // One frame has to pass before the window listens to the pointer; without it the moves and
    // presses in the tests would go unheard.
    debug.game.step();
  }
  ~InteractionTest() override {
    // Runs even after a test has destroyed the window itself, so destroy must bear a second call.
    tools->destroy();
    lumo::Lib::current->removeChild(debugger);
  }
  std::shared_ptr<Tool> tool(int32_t index) { return tools->get_tools()->get(index); }
  std::shared_ptr<CvxSprite> sprite(double x, double y) {
    auto made = make<CvxSprite>(x, y);
    made->makeGraphic(10, 10);
    return made;
  }
};

TEST_F(InteractionTest, TheWindowIsSixtyBySixtyWithThreeToolButtons) {
  EXPECT_EQ(tools->get_windowWidth(), 60);
  EXPECT_EQ(tools->get_windowHeight(), 60);
  EXPECT_EQ(tools->get_x(), 2);
  EXPECT_EQ(tools->get_y(), 100);
  ASSERT_EQ(tools->get_tools()->length(), 4);
  EXPECT_EQ(tools->countToolsWithUIButton(), 3);
  EXPECT_EQ(tool(2)->button, nullptr);  // the eraser has none
  std::vector<std::pair<double, double>> places;
  for (int32_t i : {0, 1, 3}) {
    places.emplace_back(tool(i)->button->get_x(), tool(i)->button->get_y());
    EXPECT_EQ(tool(i)->button->get_parent(), tools);
    EXPECT_DOUBLE_EQ(tool(i)->button->get_alpha(), 0.3);  // inactive tools are dimmed
  }
  // Buttons fill rows of two, 25 pixels apart across and 20 down. The eraser takes no place, so
  // tool 3 is the third button and opens the second row at (10, 40).
  EXPECT_EQ(places, (std::vector<std::pair<double, double>>{{10, 20}, {35, 20}, {10, 40}}));
  EXPECT_EQ(tools->get_customCursor()->get_parent(), debugger);
  EXPECT_EQ(tools->get_customCursor()->get_numChildren(), 7);  // pointer, mover, transform and its four
}

TEST_F(InteractionTest, ItsButtonsSwitchToolsOnAndOffWithTheirCursors) {
  auto mouse = CvxG::get_mouse();
  // The pointer tool's button, on the stage at (2 + 10, 100 + 20).
  debug.move(15, 123);
  debug.down(15, 123);
  debug.up(15, 123);
  // A click on the button goes the same way as setActiveTool: the tool becomes active, its cursor
  // shows and the system cursor is given up.
  ASSERT_EQ(tools->activeTool, tool(0));
  EXPECT_FALSE(mouse->get_useSystemCursor());
  EXPECT_TRUE(tools->get_customCursor()->get_visible());
  EXPECT_TRUE(tools->get_customCursor()->getChildAt(0)->get_visible());  // "Pointer"
  EXPECT_FALSE(tools->get_customCursor()->getChildAt(1)->get_visible());
  EXPECT_TRUE(mouse->enabled);  // the debugger is hidden: the tool is not in use
  // Switching straight to another tool must dim the old button and swap the cursor, without a step
  // through no tool.
  tools->setActiveTool(tool(1));
  EXPECT_DOUBLE_EQ(tool(0)->button->get_alpha(), 0.3);
  EXPECT_TRUE(tools->get_customCursor()->getChildAt(1)->get_visible());  // "Mover"
  CvxG::debugger->visible = true;
  tools->setActiveTool(tool(1));  // the active tool again: none
  EXPECT_EQ(tools->activeTool, nullptr);
  EXPECT_TRUE(mouse->get_useSystemCursor());
  EXPECT_FALSE(tools->get_customCursor()->get_visible());
  tools->setActiveTool(tool(3));
  EXPECT_FALSE(mouse->enabled);  // in use while the debugger shows
  CvxG::debugger->visible = false;
}

TEST_F(InteractionTest, TheCursorAndTheWorldPointerSitHalfACursorFromThePointer) {
  tools->setActiveTool(tool(0));
  // Half of this 12 pixel cursor is 6. At scale 0.5 that becomes 12, so the cursor sits at 100 +
  // 12 = 112 and the world pointer at 100 / 0.5 + 12 = 212. At scale 1 both are 100 + 6 = 106.
  tool(0)->cursor = make<lumo::display::BitmapData>(12, 12);
  debug.move(100, 50);  // the stage shows the game at half size
  EXPECT_EQ(tools->get_customCursor()->get_x(), 112);
  EXPECT_EQ(tools->get_customCursor()->get_y(), 62);
  EXPECT_EQ(tools->corvexaPointer->x, 212);
  EXPECT_EQ(tools->corvexaPointer->y, 112);
  const auto scale = CvxG::scaleMode->scale;
  scale->set(1, 1);
  debug.move(100, 50);
  EXPECT_EQ(tools->get_customCursor()->get_x(), 106);
  EXPECT_EQ(tools->get_customCursor()->get_y(), 56);
  EXPECT_EQ(tools->corvexaPointer->x, 106);
  EXPECT_EQ(tools->corvexaPointer->y, 56);
  // The scale object was changed in place and belongs to the shared scale mode, so its old value
  // is put back.
  scale->set(0.5, 0.5);
}

TEST_F(InteractionTest, APressInsideTheDebuggerLeavesThePointerFlagsButItsReleaseCounts) {
  debug.move(15, 123);
  debug.down(15, 123);  // on a tool button
  EXPECT_FALSE(tools->pointerJustPressed);
  EXPECT_FALSE(tools->pointerPressed);
  debug.up(15, 123);
  // The release is noted even over the debugger, unlike the press, so a press begun in the game
  // cannot stay held when it ends over a window.
  EXPECT_TRUE(tools->pointerJustReleased);
  debug.move(500, 500);
  debug.down(500, 500);
  EXPECT_TRUE(tools->pointerJustPressed);
  EXPECT_TRUE(tools->pointerPressed);
  // No frame runs between the two clicks, so the pointer events alone have to clear the flag of
  // the earlier release.
  EXPECT_FALSE(tools->pointerJustReleased);
}

TEST_F(InteractionTest, KeysReadHeldOnlyBetweenTheirPressAndRelease) {
  EXPECT_FALSE(tools->keyPressed(16));
  // Key 16 is Shift, the key the eraser also asks for.
  debug.game.keyDown(16);
  EXPECT_TRUE(tools->keyPressed(16));
  debug.game.keyUp(16);
  EXPECT_FALSE(tools->keyPressed(16));
}

TEST_F(InteractionTest, TheEraserKillsTheSelectionAndWithShiftTakesItOutOfTheStatesGroups) {
  auto state = CvxG::game->_state;
  for (bool shift : {false, true}) {
    // The sprite a is both a direct member of the state and a member of the inner group, so the
    // removal has to search the whole tree and not stop at the first find.
    auto inner = make<corvexa::group::CvxGroup>();
    auto a = sprite(0, 0), b = sprite(20, 0);
    state->add(a);
    inner->add(b);
    inner->add(a);  // a second occurrence, deeper down
    state->add(inner);
    tools->selectedItems->add(a);
    tools->selectedItems->add(b);
    // Adds a null entry, which the eraser has to step over.
    tools->selectedItems->add(std::static_pointer_cast<CvxObject>(std::shared_ptr<corvexa::CvxBasic>()));
    if (shift) debug.game.keyDown(16);
    // Activating the eraser is the whole action: it kills the selection, empties it and leaves no
    // tool active, all within this call.
    tools->setActiveTool(tool(2));
    EXPECT_FALSE(a->get_alive());
    EXPECT_FALSE(b->get_alive());
    EXPECT_TRUE(inner->get_alive());
    EXPECT_EQ(tools->selectedItems->length, 0);
    EXPECT_EQ(tools->activeTool, nullptr);
    // Without Shift the killed sprites keep their places in the groups; with Shift they are gone
    // from the state and from the inner group.
    EXPECT_EQ(state->members->indexOf(a) >= 0, !shift);
    EXPECT_EQ(inner->members->indexOf(a) >= 0, !shift);
    EXPECT_EQ(inner->members->indexOf(b) >= 0, !shift);
    EXPECT_EQ(inner->length, 2);  // removed without splicing: the slots stay
    if (shift) debug.game.keyUp(16);
  }
}

TEST_F(InteractionTest, TheTransformToolTargetsTheFirstSelectedObjectOnScreen) {
  auto transform = std::static_pointer_cast<corvexa::system::debug::interaction::tools::Transform>(tool(3));
  tools->setActiveTool(transform);
  EXPECT_EQ(transform->get_target(), nullptr);  // nothing selected
  EXPECT_TRUE(tools->shouldDrawItemsSelection);
  // The target is chosen on activation, so the tool is switched off before the selection changes
  // and on again afterwards. A second call with the active tool would only switch it off.
  tools->setActiveTool(nullptr);
  auto away = sprite(-5000, 0), there = sprite(100, 100);
  // The sprite off screen comes first in the selection, so taking simply the first entry would
  // give the wrong target.
  tools->selectedItems->add(away);
  tools->selectedItems->add(there);
  tools->setActiveTool(transform);
  EXPECT_EQ(transform->get_target(), there);
  // While it has a target, the transform tool turns off the usual outlines of the selection; they
  // return when it is deactivated.
  EXPECT_FALSE(tools->shouldDrawItemsSelection);
  tools->setActiveTool(nullptr);
  EXPECT_TRUE(tools->shouldDrawItemsSelection);
}

// Counts the frames it is asked to draw.
class CountingTool : public Tool {
public:
  int draws = 0;
  void draw() override { draws++; }
};

TEST_F(InteractionTest, AfterEachFrameAnActiveWindowLetsEveryToolDrawAndNothingShowsInTileMode) {
  auto counting = make<CountingTool>();
  tools->addTool(counting);
  // The new tool is never made active, yet it is drawn once the debugger shows: drawing goes to
  // each tool in the list.
  debug.game.step();
  EXPECT_EQ(counting->draws, 0);  // the debugger is hidden
  CvxG::debugger->visible = true;
  // A precondition: without blitting there is no debug graphics object to hand out, hence the null
  // below.
  ASSERT_FALSE(CvxG::renderBlit);
  debug.game.step();
  EXPECT_EQ(counting->draws, 1);
  EXPECT_EQ(tools->getDebugGraphics(), nullptr);
  CvxG::debugger->visible = false;
}

TEST_F(InteractionTest, DestroyReleasesTheStageListenersAndTheCursors) {
  tools->destroy();
  EXPECT_EQ(tools->get_customCursor(), nullptr);
  // The window is still a child of the debugger after destroy, so whoever added it has to remove
  // it, as the fixture does.
  EXPECT_EQ(debugger->getChildIndex(tools), 0);  // the window's own clean-up does not run
  EXPECT_EQ(tools->get_tools(), nullptr);
  // There is no value to check here: a listener left behind would run on a window whose tools and
  // cursor are already null.
  debug.move(100, 100);
  debug.game.keyDown(16);  // nothing listens any more
  debug.game.step();
}

} // namespace
