/*
 * Tests the base window of the debug overlay: its limits on size and position, dragging and
 * resizing by pointer, closing, and the visibility it keeps in the engine's save slot. Windows
 * that cannot be closed take ids in order of construction, and the id is the index into the saved
 * windowSettings array; the fixture's DebugStage resets that counter for each test. The longest
 * test writes the slot to disk and kills a forked process in the middle of flushes, to show that
 * the file stays readable.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "corvexa/CvxG.h"
#include "corvexa/system/debug/Window.h"
#include "corvexa/system/debug/watch/Tracker.h"
#include "corvexa/system/debug/watch/Watch.h"
#include "corvexa/util/CvxSave.h"
#include "corvexa/system/debug/DebugStage.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/net/SharedObject.h"
#include "runtime/Make.h"
#include "support/WarningRecorder.h"

namespace {

using corvexa::CvxG;
using corvexa::system::debug::Window;
using lumo::geom::Rectangle;
using runtime::make;

struct WindowTest : testing::Test {
  corvexa::test::DebugStage debug;

  std::shared_ptr<Window> onStage(std::shared_ptr<Window> window) {
    lumo::Lib::current->addChild(window);
    debug.game.step();  // the first frame hooks the pointer
    return window;
  }
};

TEST_F(WindowTest, SizesAreClampedToTheMinimumAndTheBoundsWin) {
  // The constructor keeps a size of 0 as it is; limits apply on resize. There a negative size
  // loses its sign, so -200 becomes 200, and 10 by 10 is raised to the minimum of 50 by 30.
  auto unsized = make<Window>("a", nullptr, 0, 0);
  EXPECT_EQ(unsized->get_windowWidth(), 0);
  unsized->resize(-200, -100);
  EXPECT_EQ(unsized->get_windowWidth(), 200);
  EXPECT_EQ(unsized->get_windowHeight(), 100);
  unsized->resize(10, 10);
  EXPECT_EQ(unsized->get_windowWidth(), 50);
  EXPECT_EQ(unsized->get_windowHeight(), 30);

  // Bounds of 40 by 20 are smaller than that minimum, and the window must still fit into them.
  auto small = make<Window>("b", nullptr, 100, 100, true, make<Rectangle>(0, 0, 40, 20));
  EXPECT_EQ(small->get_windowWidth(), 40);
  EXPECT_EQ(small->get_windowHeight(), 20);

  auto wide = make<Window>("c", nullptr, 400, 100);
  wide->updateBounds(make<Rectangle>(0, 0, 300, 200));
  EXPECT_EQ(wide->get_windowWidth(), 400);  // kept until resized
  // A window of 400 in bounds of 300 has its right edge held at 300, so x becomes 300 - 400 = -100
  // although 50 was asked. In y, 50 + 100 fits into 200 and stays.
  wide->reposition(50, 50);
  EXPECT_EQ(wide->get_x(), -100);
  EXPECT_EQ(wide->get_y(), 50);
}

TEST_F(WindowTest, NonClosableWindowsTakeTheirVisibilityFromTheSaveSlot) {
  auto data = CvxG::save->data;
  // With no saved settings the first window has to create them: ten entries, all shown.
  data->remove("windowSettings");
  auto first = make<corvexa::system::debug::watch::Watch>("w", nullptr, 10, 10);
  auto settings = data->get("windowSettings").asArray();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->length(), 10);
  EXPECT_TRUE(first->get_visible());
  EXPECT_EQ(first->get_id(), 0);
  // Ids follow construction, so entry 1 decides about the next window. The change reaches it
  // because the slot holds this same array, not a copy.
  settings->set(1, false);
  auto second = make<corvexa::system::debug::watch::Tracker>("t", nullptr, 10, 10);
  EXPECT_FALSE(second->get_visible());
  EXPECT_EQ(data->get("windowSettings").asArray(), settings);  // present: not made again

  auto closable = make<Window>("c", nullptr, 10, 10, true, nullptr, true);
  EXPECT_EQ(Window::WINDOW_AMOUNT, 2);  // closable windows take no id
  // Moves the counter past the ten entries, so the next window finds none for its id and must not
  // lengthen the array.
  Window::WINDOW_AMOUNT = 10;
  auto eleventh = make<Window>("e", nullptr, 10, 10);
  EXPECT_EQ(eleventh->get_id(), 10);
  EXPECT_TRUE(eleventh->get_visible());  // no entry of its own: the default, shown
  EXPECT_EQ(settings->length(), 10);
}

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The engine's slot as the next start of the game binds it.
void startAgain() {
  // Forgets the shared objects held in memory, so that bind has to read the file again. A failed
  // assertion returns from this helper only, not from the calling test.
  lumo::net::SharedObject::_resetStore();
  ASSERT_TRUE(CvxG::save->bind("corvexa"));
}

TEST_F(WindowTest, TheSettingsAreSavedBesideTheVolumeAndReadByTheNextStart) {
  const std::filesystem::path file = debug.game.harness.storage.folder() / "corvexa.sol";
  // The volume stands for settings of other owners in the same slot: saving the windows must not
  // drop it.
  CvxG::save->data->set("volume", 0.25);
  CvxG::save->data->remove("windowSettings");
  testsupport::WarningRecorder warnings;
  auto watch = make<corvexa::system::debug::watch::Watch>("w", nullptr, 10, 10);  // makes the settings, flushes
  EXPECT_EQ(warnings.text(), "");
  // The file with a volume of 0.25 and ten settings that are all true.
  const std::string saved = "oy6:volumed0.25y14:windowSettingsatttttttttthg";
  EXPECT_EQ(contentOf(file), saved);
  // From here the file differs from both texts the child writes, so the first run can also tell an
  // untouched old file.
  CvxG::save->data->get("windowSettings").asArray()->set(1, false);
  EXPECT_TRUE(CvxG::save->flush());  // later flushes of the slot succeed too

  startAgain();
  EXPECT_EQ(CvxG::save->data->get("volume").asNumber(), 0.25);
  auto tracker = make<corvexa::system::debug::watch::Tracker>("t", nullptr, 10, 10);
  EXPECT_FALSE(tracker->get_visible());  // its setting, read back
  EXPECT_EQ(CvxG::save->data->get("windowSettings").asArray()->length(), 10);

  // Killed at many points of that flush, again and again: the file is the old or the new one.
  const std::string other = "oy6:volumed0.75y14:windowSettingsatttttttttthg";
  for (int run = 0; run < 20; ++run) {
    const std::string before = contentOf(file);
    // The child reports its first finished flush through this pipe, so the kill cannot come before
    // flushing has begun.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // The loop has no end: the child leaves only by the signal and so never returns into the
      // test framework.
      for (int flush = 0;; ++flush) {
        CvxG::save->data->set("volume", flush % 2 ? 0.75 : 0.25);
        // Without the settings initSaveData has to make them again and flush. The alternating
        // volume makes each flush write a different file from the one before.
        CvxG::save->data->remove("windowSettings");
        watch->initSaveData();
        if (flush == 0) (void)!::write(ready[1], "r", 1);
      }
    }
    ::close(ready[1]);
    char byte = 0;
    // Waits for the child's byte. The parent has closed its own writing end, so a child that dies
    // early gives end of file here instead of a wait without end.
    const bool flushing = ::read(ready[0], &byte, 1) == 1;
    ::usleep(static_cast<useconds_t>(run * 150));  // a different point of a flush each run
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    // Checked only after the child is killed and reaped, so a failure leaves no process behind
    // that keeps writing.
    ASSERT_TRUE(flushing);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Comparing the whole content catches a file that is cut short or mixes two flushes, which
    // parsing alone might let through.
    const std::string found = contentOf(file);
    EXPECT_TRUE(found == before || found == saved || found == other) << found;
    startAgain();
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))  // the start removed what the kill left
      EXPECT_FALSE(entry.path().filename().string().starts_with("corvexa.sol.tmp-")) << entry.path();
    EXPECT_TRUE(CvxG::save->data->get("volume").isNumber());
    ASSERT_TRUE(CvxG::save->data->get("windowSettings").asArray());
    EXPECT_EQ(CvxG::save->data->get("windowSettings").asArray()->length(), 10);
  }
}

TEST_F(WindowTest, AHeaderDragFollowsThePointerOutsideTheWindowUntilAReleaseAnywhere) {
  auto window = onStage(make<Window>("drag", nullptr, 100, 60));
  window->reposition(10, 10);
  // The header is grabbed 10 right of and 5 below the window's corner, and that offset holds: 500
  // - 10 = 490 and 400 - 5 = 395.
  debug.move(20, 15);  // over the header
  EXPECT_TRUE(window->isOverHeader());
  debug.down(20, 15);
  EXPECT_TRUE(window->isDragging());
  debug.move(500, 400);
  EXPECT_EQ(window->get_x(), 490);
  EXPECT_EQ(window->get_y(), 395);
  // The release is heard on the stage; if only the window listened, it would stay stuck to the
  // pointer.
  debug.up(700, 500);  // off the window
  EXPECT_FALSE(window->isDragging());
  debug.move(600, 600);
  EXPECT_EQ(window->get_x(), 490);
}

TEST_F(WindowTest, ResizingKeepsTheGrabbedPointOfTheHandleUnderThePointer) {
  auto window = onStage(make<Window>("size", nullptr, 100, 60));
  debug.move(97, 57);  // 3 pixels left of the right edge, on the handle
  EXPECT_TRUE(window->isOverHandle());
  // The grab is 3 pixels short of the right and bottom edges, so a pointer at (200, 100) gives 203
  // by 103. Without the offset the edge would jump to the pointer.
  debug.down(97, 57);
  EXPECT_TRUE(window->isResizing());
  debug.move(200, 100);
  EXPECT_EQ(window->get_windowWidth(), 203);
  EXPECT_EQ(window->get_windowHeight(), 103);
  debug.up(200, 100);
  debug.move(300, 100);
  EXPECT_EQ(window->get_windowWidth(), 203);
}

TEST_F(WindowTest, AHiddenOrMissingParentCountsAsHidden) {
  auto window = onStage(make<Window>("gone", nullptr, 100, 60));
  // The window itself stays visible; its parent alone is hidden, and the header must not react
  // under the pointer.
  lumo::Lib::current->set_visible(false);
  debug.move(20, 5);
  EXPECT_FALSE(window->isOverHeader());
  lumo::Lib::current->set_visible(true);
  debug.move(20, 5);
  // Begins a drag from the header, so that the removal below happens in the middle of it. Without
  // the check for a parent the next move would carry the window 20 pixels to the right.
  debug.down(20, 5);
  lumo::Lib::current->removeChild(window);  // its stage listeners are still hooked
  debug.move(40, 40);
  EXPECT_FALSE(window->isOverHeader());
  EXPECT_EQ(window->get_x(), 0);
}

TEST_F(WindowTest, TheCloseButtonDestroysTheWindowAndItsListeners) {
  auto window = onStage(make<Window>("close", nullptr, 100, 60, true, nullptr, true));
  ASSERT_EQ(window->get_numChildren(), 6);  // shadow, body, header, title, handle, close button
  // The button spans 100 - 3 - 8 = 89 to 97 across and 3 to 11 down, so (90, 6) hits it.
  debug.down(90, 6);  // the 8 × 8 button sits 3 pixels from the top right corner
  debug.up(90, 6);
  EXPECT_EQ(window->get_numChildren(), 1);  // only the button stays: destroy leaves it
  EXPECT_FALSE(debug.stage().hasEventListener(lumo::events::MouseEvent::MOUSE_MOVE) &&
               window->hasEventListener(lumo::events::MouseEvent::MOUSE_DOWN));
  EXPECT_EQ(window->minSize, nullptr);
}

} // namespace
