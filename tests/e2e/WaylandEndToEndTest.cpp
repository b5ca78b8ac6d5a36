// The real program on a Wayland compositor of the test's own (weston, nested in the test's X
// display) with no X display of its own to fall back on: it shows the scene in either window
// kind, however the socket is named, says nothing but its own lines and ends on SIGTERM; a
// maximized start shows as soon as a plain one; a start that cannot go on shows the error box
// full screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/ErrorBoxOnScreen.h"
#include "e2e/FirstBuffer.h"
#include "e2e/GameProcess.h"
#include "e2e/OnNestedWeston.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::GameProcess;
using e2e::Picture;

// The lines of standard error that are not the game's own ("area: text" or the fatal "Error: ").
std::string foreignLines(const std::string& errors) {
  static const std::regex ours("^((corvexa|kiln|lumo|gl)(\\.[a-z]+)?: |Error: ).*");
  std::istringstream lines(errors);
  std::string line, foreign;
  while (std::getline(lines, line))
    if (!std::regex_match(line, ours)) foreign += line + "\n";
  return foreign;
}

class WaylandEndToEndTest : public e2e::OnNestedWeston {
protected:
  // The game with no X display and no video driver named, the compositor reached as `reach` says.
  std::vector<std::string> environmentFor(const std::vector<std::string>& reach) const {
    std::vector<std::string> environment{"DISPLAY", "SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
    environment.insert(environment.end(), reach.begin(), reach.end());
    return environment;
  }
};

TEST_F(WaylandEndToEndTest, BothWindowKindsShowTheSceneHoweverTheSocketIsNamed) {
  const std::string socket = weston->socket().string();
  struct Reach {
    const char* what;
    std::vector<std::string> environment;
  };
  const Reach reaches[] = {
      {"WAYLAND_DISPLAY named in XDG_RUNTIME_DIR", {"WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=" + runtimeFolder.string()}},
      {"WAYLAND_DISPLAY an absolute path", {"WAYLAND_DISPLAY=" + socket, "XDG_RUNTIME_DIR"}},
      {"WAYLAND_DISPLAY unset, wayland-0 in XDG_RUNTIME_DIR", {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR=" + runtimeFolder.string()}},
  };
  for (size_t r = 0; r < std::size(reaches); ++r) {
    const Reach& reach = reaches[r];
    for (const char* hardware : {"false", "true"}) {
      SCOPED_TRACE(std::string(reach.what) + ", --window-hardware=" + hardware);
      const fs::path folder = storage.folder() / (std::string("game-") + hardware);
      fs::remove_all(folder);
      fs::create_directories(folder);
      GameProcess game(OZMIRA_GAME, folder, {std::string("--window-hardware=") + hardware},
                       environmentFor(reach.environment));
      const std::optional<Picture> shown = waitForOutput(game, e2e::sceneFillsTheOutput, 60s);  // generous for a loaded machine
      const std::string name = "wayland-" + std::to_string(r) + "-hardware-" + hardware + ".png";
      if (shown) shown->save((GameProcess::pictureFolder() / name).string());
      EXPECT_TRUE(shown && e2e::sceneFillsTheOutput(*shown)) << game.errors();
      EXPECT_EQ(game.quit(), 0) << "SIGTERM ends it\n" << game.errors();
      EXPECT_EQ(foreignLines(game.errors()), "") << game.errors();
    }
  }
}

// A Wayland window cannot place itself: an x or y given is said to do nothing, once, and the
// window shows where the compositor puts it.
TEST_F(WaylandEndToEndTest, AnXOrYGivenSaysTheCompositorPlacesTheWindow) {
  struct Given {
    std::vector<std::string> arguments;
    const char* named;
  };
  const Given cases[] = {{{"--window-x=10", "--window-y=20"}, "x and y"}, {{"--window-y=-5"}, "y"}};
  for (const Given& given : cases) {
    SCOPED_TRACE(given.named);
    GameProcess game(OZMIRA_GAME, storage.folder(), given.arguments,
                     environmentFor({"WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=" + runtimeFolder.string()}));
    const std::optional<Picture> shown = waitForOutput(game, e2e::sceneFillsTheOutput, 60s);
    EXPECT_TRUE(shown && e2e::sceneFillsTheOutput(*shown)) << game.errors();
    EXPECT_EQ(game.quit(), 0) << game.errors();
    const std::string line =
        std::string("kiln: ignoring the window's ") + given.named + ": on Wayland the compositor places the window\n";
    const std::string errors = game.errors();
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_EQ(errors.find(line), errors.rfind(line)) << errors;
  }
}

// The kiosk gives every window the output's size, so a window asked for that size keeps it when
// maximized: its first frame still comes as soon as a plain start's (the start once waited 2 s
// for a resize that never came), in either window kind.
TEST_F(WaylandEndToEndTest, AMaximizedStartAtTheOutputsSizeShowsAsSoonAsAPlainOne) {
  e2e::expectAMaximizedStartToShowAsSoonAsAPlainOne(
      storage.folder(), {"--window-width=960", "--window-height=540"},
      environmentFor({"WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=" + runtimeFolder.string()}));
}

// A player who keeps SDL from routing a surface through its renderer leaves the software window
// on Wayland nothing to show it with: the start ends with the fatal line, not running unseen.
TEST_F(WaylandEndToEndTest, ASoftwareWindowThatCannotShowEndsTheStart) {
  GameProcess game(OZMIRA_GAME, storage.folder(), {"--window-hardware=false"},
                   environmentFor({"WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=" + runtimeFolder.string(),
                                   "SDL_FRAMEBUFFER_ACCELERATION=0"}));
  const auto end = Clock::now() + 30s;
  while (game.errors().find("Error: ") == std::string::npos && game.running() && Clock::now() < end)
    std::this_thread::sleep_for(20ms);
  // Where an error box shows on the compositor, SIGTERM ends it with the same status.
  EXPECT_EQ(game.quit(), 255) << game.errors();
  EXPECT_EQ(game.errors(),
            "Error: Cannot open the window: the wayland video driver gives it no surface to draw into\n");
}

// The kiosk shows the fatal error's box full screen: its text wrapped to the whole output, every
// letter of a folder named in the player's language drawn, and the reason after a long path;
// Enter answers it.
TEST_F(WaylandEndToEndTest, TheErrorBoxFillsTheKioskAndShowsEveryLetterAndTheReason) {
  e2e::checkEachBoxOnTheOutput(
      storage.folder() / "cases",
      environmentFor({"WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=" + runtimeFolder.string()}),
      [this](GameProcess& game, const std::function<bool(const Picture&)>& check) {
        return waitForOutput(game, check, 60s);  // generous for a loaded machine
      },
      e2e::NestedWeston::kWidth, e2e::NestedWeston::kHeight, "kiosk",
      [this](const Picture&, const e2e::BoxPlace& box) {
        EXPECT_EQ(box.right - box.left, e2e::NestedWeston::kWidth);
        EXPECT_EQ(box.bottom - box.top, e2e::NestedWeston::kHeight);
        press("Return", box.left + 10, box.top + 50);
      });
}

} // namespace
