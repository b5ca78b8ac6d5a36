// What a start says on standard error, and how a start that fails ends: the program started from
// a copy of its folder with an asset taken out or replaced, on the test display.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/PrivateXServer.h"
#include "platform/support/TemporaryStorage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::GameProcess;

const char* const kPicture = "assets/images/block.png";  // preloaded: the start cannot go on without it

size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// The processes whose parent is pid, from /proc.
std::vector<int> childrenOf(int pid) {
  std::vector<int> children;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');  // the name in parentheses may hold blanks
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    std::istringstream(line.substr(close + 1)) >> state >> parent;
    if (parent == pid) children.push_back(std::stoi(name));
  }
  return children;
}

// Neither running nor waiting to be reaped.
bool ended(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

class GameStartEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    if (!screen.connected()) GTEST_SKIP() << "no X display";
  }

  // A copy of the program and its asset folder beside it, in the folder `name`, with the picture
  // changed by `change`.
  fs::path gameWith(const std::function<void(const fs::path& picture)>& change, const std::string& name = "game") const {
    const fs::path program = e2e::copyOfTheGame(storage.folder() / name);
    change(program.parent_path() / kPicture);
    return program;
  }
  fs::path gameWithoutThePicture() const {
    return gameWith([](const fs::path& picture) { fs::remove(picture); });
  }

  // Waits until standard error holds the text.
  static bool said(const GameProcess& game, const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (game.errors().find(text) == std::string::npos && Clock::now() < end) std::this_thread::sleep_for(20ms);
    return game.errors().find(text) != std::string::npos;
  }

  e2e::X11Window screen;
  test_support::TemporaryStorage storage;
};

// With the system's own sound (no dummy driver) on a machine without a sound card, a player reads
// how the window draws and that the game plays silently, and nothing of the sound library's own.
TEST_F(GameStartEndToEndTest, ANormalStartSaysAtMostTwoLines) {
  // On the X display alone, as on the test display.
  GameProcess game(OZMIRA_GAME, storage.folder(), {}, {"SDL_AUDIODRIVER", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"});
  ASSERT_TRUE(game.waitForWindow()) << game.errors();
  said(game, "sounds play silently", 20s);  // the game has started its sound (a sound card says nothing)
  EXPECT_EQ(game.quit(), 0) << game.errors();
  const std::string errors = game.errors();
  EXPECT_LE(lines(errors), 2u) << errors;
  EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
}

// Started from a text console or over SSH, with no display to show the window on and no video
// driver named, the game says so in one line of its own and ends, rather than running unseen on
// SDL's offscreen driver. Wayland is tried only where libwayland would connect, so it prints no
// complaint of its own; a runtime folder without a socket in it fails quietly.
TEST(GameStartWithoutADisplayTest, EndsAtOnceWithOneLineNamingWhatItLookedFor) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;  // set where no display variable is
    std::string said;
  };
  test_support::TemporaryStorage folders;
  const fs::path runtime = folders.folder() / "runtime";  // with no socket in it
  fs::create_directories(runtime);
  const Case cases[] = {
      {"no display named", {}, "(DISPLAY is not set; WAYLAND_DISPLAY is not set)"},
      {"an X display nobody serves", {"DISPLAY=:4242"}, "(DISPLAY is \":4242\"; WAYLAND_DISPLAY is not set)"},
      {"an empty DISPLAY", {"DISPLAY="}, "(DISPLAY is empty; WAYLAND_DISPLAY is not set)"},
      {"a relative Wayland display without a runtime folder", {"WAYLAND_DISPLAY=wl-x"},
       "(DISPLAY is not set; WAYLAND_DISPLAY is \"wl-x\", skipped: XDG_RUNTIME_DIR is not set)"},
      {"a runtime folder without a compositor", {"XDG_RUNTIME_DIR=" + runtime.string()},
       "(DISPLAY is not set; WAYLAND_DISPLAY is not set; XDG_RUNTIME_DIR is \"" + runtime.string() + "\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool at4242 = std::find(c.environment.begin(), c.environment.end(), "DISPLAY=:4242") != c.environment.end();
    if (at4242 && fs::exists("/tmp/.X11-unix/X4242")) continue;  // an X server does serve it here
    test_support::TemporaryStorage storage;
    std::vector<std::string> environment{"DISPLAY",         "WAYLAND_DISPLAY",  "WAYLAND_SOCKET",
                                         "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    GameProcess game(OZMIRA_GAME, storage.folder(), {}, environment);
    // Generous for a loaded machine: the game ends before it loads anything.
    EXPECT_EQ(game.waitForExit(20s), 255) << game.errors();
    EXPECT_EQ(game.errors(), "Error: Cannot open the window: found no display to open it on " + c.said + "\n");
  }
}

// Where no one can answer the "Error" box, the error is on standard error and the process ends
// by itself, at once.
TEST_F(GameStartEndToEndTest, AFatalErrorNobodyCanAnswerEndsTheProcessAtOnce) {
  if (screen.windowManagerRuns()) GTEST_SKIP() << "a window manager runs: the box would show";
  struct Case {
    const char* what;
    std::function<void(const fs::path& picture)> change;
    std::vector<std::string> environment;
    std::string error;
  };
  const Case cases[] = {
      {"a missing picture, no window manager", [](const fs::path& picture) { fs::remove(picture); }, {},
       "file not found"},
      {"a missing picture, the dummy video driver", [](const fs::path& picture) { fs::remove(picture); },
       {"SDL_VIDEODRIVER=dummy"}, "file not found"},
      {"a picture linked to /dev/zero, no window manager",
       [](const fs::path& picture) {
         fs::remove(picture);
         fs::create_symlink("/dev/zero", picture);
       },
       {}, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(storage.folder() / "game");
    GameProcess game(gameWith(c.change), storage.folder(), {}, c.environment);
    const std::string error = std::string("Error: Cannot load the asset \"") + kPicture + "\"";
    ASSERT_TRUE(said(game, error, 60s)) << game.errors();
    // Generous for a loaded machine: without a box the process does nothing more than end.
    EXPECT_EQ(game.waitForExit(10s), 255) << game.errors();
    EXPECT_NE(game.errors().find(c.error), std::string::npos) << game.errors();
    EXPECT_EQ(lines(game.errors().substr(game.errors().find(error))), 1u) << game.errors();
  }
}

// What SDL's own X11 box loads as its font set (SDL 2.26 with UTF-8 Xlib). Where the server has
// no core font of this pattern the box cannot draw, and SDL shows the error through zenity instead.
const char* const kSdlBoxFont = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

enum class BoxPath { SdlOwnX11Box, StandInZenity };

std::string nameOf(BoxPath path) { return path == BoxPath::SdlOwnX11Box ? "SdlOwnX11Box" : "StandInZenity"; }

class ErrorBoxEndToEndTest : public GameStartEndToEndTest, public testing::WithParamInterface<BoxPath> {
protected:
  // The display the box path can be taken on: the test display where its fonts suit the path,
  // else, for the stand-in, an X server of our own with only built-in fonts. Skips otherwise.
  void SetUp() override {
    GameStartEndToEndTest::SetUp();
    if (IsSkipped()) return;
    const char* testDisplay = std::getenv("DISPLAY");
    displayName = testDisplay ? testDisplay : "";
    const bool sdlCanDraw = screen.hasFont(kSdlBoxFont);
    if (GetParam() == BoxPath::SdlOwnX11Box && !sdlCanDraw)
      GTEST_SKIP() << "the stand-in zenity box path runs; SDL's own X11 box path cannot: the test display "
                   << displayName << " has no core font matching " << kSdlBoxFont;
    if (GetParam() == BoxPath::StandInZenity && sdlCanDraw) {
      ownServer.emplace();
      if (!ownServer->running())
        GTEST_SKIP() << "SDL's own X11 box path runs; the stand-in zenity box path cannot: the test display "
                     << displayName << " has SDL's font and an X server without it could not start ("
                     << ownServer->failure() << ")";
      displayName = ownServer->name();
      display = e2e::X11Window(displayName);
      ASSERT_TRUE(display.connected()) << displayName;
    }
    std::cout << "[ box path ] " << nameOf(GetParam()) << " on display " << displayName << "\n";
    RecordProperty("box_path", nameOf(GetParam()) + " on " + displayName);
  }

  std::optional<e2e::PrivateXServer> ownServer;
  std::string displayName;
  e2e::X11Window display = screen;
};

// With a window manager the box shows and waits; a SIGTERM ends the process at once all the same,
// and the box goes with it. SDL shows the box from a child process: its own X11 box where the
// display has the core fonts, else zenity. A zenity on the PATH that only waits stands in for a
// box that nobody answers.
TEST_P(ErrorBoxEndToEndTest, TheErrorBoxEndsOnSigtermAndTakesItsOwnProcessAlong) {
  struct Claim {  // on a bare X server; a real window manager stays as it is
    explicit Claim(const e2e::X11Window& screen)
        : screen(screen), window(screen.windowManagerRuns() ? 0 : screen.claimWindowManager()) {}
    ~Claim() { screen.withdrawWindowManager(window); }
    const e2e::X11Window& screen;
    unsigned long window;
  } claim(display);
  ASSERT_TRUE(display.windowManagerRuns());
  const fs::path tools = storage.folder() / "bin", shown = storage.folder() / "box-shown";
  fs::create_directories(tools);
  std::ofstream(tools / "zenity") << "#!/bin/sh\n"
                                     "case \"$1\" in --version) echo 3.44.0; exit 0;; esac\n"
                                     "echo $$ > '" << shown.string() << "'\n"
                                     "exec sleep 600\n";
  fs::permissions(tools / "zenity", fs::perms::owner_all);
  const char* path = std::getenv("PATH");

  GameProcess game(gameWithoutThePicture(), storage.folder(), {},
                   {"PATH=" + tools.string() + ":" + (path ? path : "/usr/bin:/bin"), "DISPLAY=" + displayName});
  const auto boxShows = [&] { return fs::exists(shown) || display.find("Error", 0); };
  const auto end = Clock::now() + 60s;
  while (!boxShows() && game.running() && Clock::now() < end) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(boxShows()) << game.errors();
  const bool ownBox = GetParam() == BoxPath::SdlOwnX11Box;
  EXPECT_EQ(display.find("Error", 0).has_value(), ownBox) << "SDL's own box shows";
  EXPECT_EQ(fs::exists(shown), !ownBox) << "the stand-in zenity was called";
  EXPECT_NE(game.errors().find("Error: Cannot load the asset"), std::string::npos) << game.errors();
  const std::vector<int> boxProcesses = childrenOf(game.pid());
  EXPECT_FALSE(boxProcesses.empty());

  const auto sent = Clock::now();
  const int status = game.quit();  // SIGTERM, then waiting
  const auto took = Clock::now() - sent;
  EXPECT_EQ(status, 255) << game.errors();
  EXPECT_LT(took, 1s);

  // The kernel ends the box's process with the game's; it is then reaped by whoever adopted it.
  const auto boxEnded = [&] {
    return !display.find("Error", 0) && std::all_of(boxProcesses.begin(), boxProcesses.end(), ended);
  };
  const auto gone = Clock::now() + 10s;
  while (!boxEnded() && Clock::now() < gone) std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(display.find("Error", 0)) << "the box still shows";
  for (int child : boxProcesses) {
    EXPECT_TRUE(ended(child)) << "the box's process " << child << " lives on";
    if (!ended(child)) ::kill(child, SIGKILL);
  }
}

INSTANTIATE_TEST_SUITE_P(BoxPaths, ErrorBoxEndToEndTest,
                         testing::Values(BoxPath::SdlOwnX11Box, BoxPath::StandInZenity),
                         [](const testing::TestParamInfo<BoxPath>& info) { return nameOf(info.param); });

// A game unpacked into a folder whose name holds a newline and a terminal's colour sequence: the
// fatal line names the picture's path as a player would type it, on one line, nothing raw in it.
TEST_F(GameStartEndToEndTest, AFatalErrorFromAStrangelyNamedFolderIsOneEscapedLine) {
  if (screen.windowManagerRuns()) GTEST_SKIP() << "a window manager runs: the box would show";
  const std::string name = "two\nlines \x1B[31mred";
  GameProcess game(gameWith([](const fs::path& picture) { fs::remove(picture); }, name), storage.folder(), {}, {});
  const std::string shownFolder = (storage.folder() / "two\\nlines \\x1b[31mred").string();
  const std::string error = std::string("Error: Cannot load the asset \"") + kPicture + "\" (" + shownFolder + "/" +
                            kPicture + "): file not found\n";
  EXPECT_EQ(game.waitForExit(60s), 255) << game.errors();
  ASSERT_NE(game.errors().find(error), std::string::npos) << game.errors();
  EXPECT_EQ(game.errors().substr(game.errors().find(error)), error) << game.errors();
  EXPECT_EQ(game.errors().find('\x1B'), std::string::npos) << game.errors();
}

} // namespace
