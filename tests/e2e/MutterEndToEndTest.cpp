// The game on GNOME's mutter, nested in the test's X display. A maximized start fills the output
// in either window kind, as soon as a plain start shows, and a full-screen window closes without
// a word of mutter's. The fatal error's box shows as the game draws it, mutter says nothing of
// its surface (a commit before the box's first buffer, with a window geometry set, made it warn
// that it will end such a client), and Enter answers it with 255. Skips, saying why, where mutter
// or a session bus daemon is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/ErrorBoxOnScreen.h"
#include "e2e/FirstBuffer.h"
#include "e2e/GameProcess.h"
#include "e2e/NestedMutter.h"
#include "e2e/OnNestedWeston.h"  // sceneFillsTheOutput, of a window without a title bar
#include "platform/support/TemporaryStorage.h"

namespace {

using namespace std::chrono_literals;
using e2e::GameProcess;
using e2e::NestedMutter;
using e2e::Picture;

// mutter's lines about a client's Wayland objects; the rest of its log is its own start.
std::string linesOnClients(const std::string& log) {
  std::istringstream lines(log);
  std::string out;
  for (std::string line; std::getline(lines, line);)
    if (line.find("xdg_") != std::string::npos || line.find("wl_surface") != std::string::npos) out += line + "\n";
  return out;
}

class MutterEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display to nest the compositor in";
    std::filesystem::create_directories(runtimeFolder);
    std::filesystem::permissions(runtimeFolder, std::filesystem::perms::owner_all);
    mutter.emplace(display, runtimeFolder);
    if (!mutter->running()) GTEST_SKIP() << "no mutter: " << mutter->failure();
  }

  // The game on mutter alone, with no X display and no video driver named.
  std::vector<std::string> gameEnvironment() const {
    return {"DISPLAY", "SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "WAYLAND_DISPLAY", "LIBDECOR_PLUGIN_DIR",
            "XDG_RUNTIME_DIR=" + runtimeFolder.string()};
  }

  std::optional<Picture> waitForOutput(GameProcess& game, const std::function<bool(const Picture&)>& check) const {
    const auto end = std::chrono::steady_clock::now() + 60s;  // generous for a loaded machine
    std::optional<Picture> last;
    while (std::chrono::steady_clock::now() < end && game.running()) {
      last = mutter->grab();
      if (last && check(*last)) return last;
      std::this_thread::sleep_for(50ms);
    }
    return last;
  }

  // The key goes to mutter's window, with the pointer over the box.
  void press(const std::string& key, int32_t x, int32_t y) const {
    const std::string output = std::to_string(mutter->outputWindow());
    e2e::runToEnd({"xdotool", "mousemove", "--sync", "--window", output, std::to_string(x), std::to_string(y)});
    e2e::runToEnd({"xdotool", "windowfocus", "--sync", output});
    e2e::runToEnd({"xdotool", "key", key});
  }

  test_support::TemporaryStorage storage;
  const std::filesystem::path runtimeFolder = storage.folder() / "runtime";
  std::optional<NestedMutter> mutter;
};

// The game's scene fills mutter's output below the title bar: its two speeds reach the output's
// sides and its black the bottom, where mutter's blue desktop would show below a window that kept
// its own height.
bool sceneFillsBelowTheTitleBar(const Picture& p) {
  return p.countBright(0, 30, p.width / 8, 40) > 50 &&                    // CURRENT_SPEED
         p.countBright(p.width * 7 / 8, 30, p.width / 8, 40) > 50 &&      // BEST_SPEED
         p.countLit(0, p.height - 4, p.width, 4) == 0;
}

// A maximized start of a 640 x 360 window takes the whole output and keeps it while it plays, in
// either window kind.
TEST_F(MutterEndToEndTest, AMaximizedStartFillsTheOutputInBothWindowKinds) {
  for (const char* hardware : {"true", "false"}) {
    SCOPED_TRACE(std::string("--window-hardware=") + hardware);
    GameProcess game(OZMIRA_GAME, storage.folder(),
                     {"--window-width=640", "--window-height=360", "--window-maximized=true",
                      std::string("--window-hardware=") + hardware},
                     gameEnvironment());
    const std::optional<Picture> shown = waitForOutput(game, sceneFillsBelowTheTitleBar);
    const std::string picture = std::string("mutter-maximized-hardware-") + hardware + ".png";
    if (shown) shown->save((GameProcess::pictureFolder() / picture).string());
    EXPECT_TRUE(shown && sceneFillsBelowTheTitleBar(*shown)) << game.errors();
    // mutter takes a frame of another size than it configured for the window's own choice and
    // configures it again at that size, after the first frames that may still fill the output.
    std::this_thread::sleep_for(2s);
    const std::optional<Picture> later = mutter->grab();
    EXPECT_TRUE(later && sceneFillsBelowTheTitleBar(*later));
    EXPECT_EQ(game.quit(), 0) << game.errors();
  }
}

// Maximized, the window's first frame still comes as soon as a plain start's, in either kind.
TEST_F(MutterEndToEndTest, AMaximizedStartShowsAsSoonAsAPlainOne) {
  e2e::expectAMaximizedStartToShowAsSoonAsAPlainOne(storage.folder(), {"--window-width=640", "--window-height=360"},
                                                    gameEnvironment());
}

// mutter's criticals and warnings in its log, but for the desktop services its nested session
// lacks (colord, locale1), which it tells of while it starts, at times after its first client.
std::string complaints(const std::string& log) {
  std::istringstream lines(log);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    const bool complaint = line.find("CRITICAL") != std::string::npos || line.find("WARNING") != std::string::npos;
    if (complaint && line.find("Could not connect: ") == std::string::npos) out += line + "\n";
  }
  return out;
}

// A full-screen window leaves full screen as it closes, libdecor drawing its title bar again:
// mutter says nothing of it, in either window kind, however the close falls (the fault this
// guards against showed in 1 to 4 closes of 5).
TEST_F(MutterEndToEndTest, ClosingAFullScreenWindowLeavesMutterQuiet) {
  for (const char* hardware : {"true", "false"}) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::string("--window-hardware=") + hardware + ", round " + std::to_string(round));
      const size_t seen = mutter->log().size();
      GameProcess game(OZMIRA_GAME, storage.folder(),
                       {"--window-fullscreen=true", std::string("--window-hardware=") + hardware}, gameEnvironment());
      const std::optional<Picture> shown = waitForOutput(game, e2e::sceneFillsTheOutput);
      EXPECT_TRUE(shown && e2e::sceneFillsTheOutput(*shown)) << game.errors();
      EXPECT_EQ(game.quit(), 0) << game.errors();
      std::this_thread::sleep_for(500ms);  // for mutter to read the last requests
      const std::string log = mutter->log();
      EXPECT_EQ(complaints(log.substr(std::min(seen, log.size()))), "");
    }
  }
}

TEST_F(MutterEndToEndTest, TheErrorBoxShowsWithoutAWarningOfMuttersAndAnswersEnter) {
  const std::vector<std::string> environment{"DISPLAY", "SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION",
                                             "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR=" + runtimeFolder.string()};
  size_t seen = 0;  // of mutter's log, by the boxes before
  e2e::checkEachBoxOnTheOutput(
      storage.folder() / "cases", environment,
      [this](GameProcess& game, const std::function<bool(const Picture&)>& check) {
        return waitForOutput(game, check);
      },
      NestedMutter::kWidth, NestedMutter::kHeight, "mutter",
      [this, &seen](const Picture&, const e2e::BoxPlace& box) {
        const std::string log = mutter->log();
        EXPECT_EQ(linesOnClients(log.substr(std::min(seen, log.size()))), "");
        seen = log.size();
        press("Return", box.left + 10, box.top + 50);
      });
}

} // namespace
