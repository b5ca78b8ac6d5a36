// What a start says on standard error, and how a start that fails ends: the program started from
// a copy of its folder with an asset taken out or replaced, on the test display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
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

// The file of a shared library this process maps, by the start of its name.
fs::path libraryOfThisProcess(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (const size_t at = line.find('/'); at != std::string::npos && fs::path(line.substr(at)).filename().string().rfind(name, 0) == 0)
      return line.substr(at);
  return {};
}

// The text module of another build, whose seam has one function more.
fs::path moduleOfAnotherBuild() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / OZMIRA_OTHER_BUILD_MODULE).lexically_normal();
}

size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

class GameStartEndToEndTest : public testing::Test {
protected:
  // A window manager, so that the box shows: on a bare X server this claims the part; a real
  // window manager stays as it is.
  struct WindowManagerClaim {
    explicit WindowManagerClaim(const e2e::X11Window& screen)
        : screen(screen), window(screen.windowManagerRuns() ? 0 : screen.claimWindowManager()) {}
    ~WindowManagerClaim() { screen.withdrawWindowManager(window); }
    const e2e::X11Window& screen;
    unsigned long window;
  };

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

// A bare X server resets as its last client, the game, leaves, and for a moment refuses a look
// for a window manager. The display the game used decides (X, and nobody there to answer the
// box), not a Wayland the runtime folder of a login session would have it try. The reset and the
// look race, so a few starts are made.
TEST(GameStartOnABareXServerTest, AFatalErrorEndsAtOnceWhileTheServerResets) {
  e2e::PrivateXServer server({}, e2e::PrivateXServer::LastClientLeaving::Resets);
  if (!server.running()) GTEST_SKIP() << "no X server of the test's own: " << server.failure();
  test_support::TemporaryStorage storage;
  const fs::path runtime = storage.folder() / "runtime";  // with no socket in it
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const fs::path program = e2e::copyOfTheGame(storage.folder() / "game");
  fs::remove(program.parent_path() / kPicture);
  for (int start = 1; start <= 4; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    GameProcess game(program, storage.folder(), {},
                     {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER",
                      "XDG_RUNTIME_DIR=" + runtime.string()});
    // Generous for a loaded machine: a box would wait for ever.
    EXPECT_EQ(game.waitForExit(30s), 255) << "the box showed where nobody can answer it\n" << game.errors();
    EXPECT_NE(game.errors().find("Error: Cannot load the asset"), std::string::npos) << game.errors();
  }
}

// With a window manager the box, a window of the game's own, shows and waits; a SIGTERM ends the
// process at once all the same, and the box goes with it.
TEST_F(GameStartEndToEndTest, TheErrorBoxEndsOnSigterm) {
  const WindowManagerClaim claim(screen);
  ASSERT_TRUE(screen.windowManagerRuns());
  GameProcess game(gameWithoutThePicture(), storage.folder(), {}, {});
  const auto end = Clock::now() + 60s;  // generous for a loaded machine
  while (!screen.find("Error", game.pid()) && game.running() && Clock::now() < end) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(screen.find("Error", game.pid())) << game.errors();
  EXPECT_NE(game.errors().find("Error: Cannot load the asset"), std::string::npos) << game.errors();

  const auto sent = Clock::now();
  const int status = game.quit();  // SIGTERM, then waiting
  EXPECT_LT(Clock::now() - sent, 1s);
  EXPECT_EQ(status, 255) << game.errors();
  EXPECT_FALSE(screen.find("Error", 0)) << "the box still shows";
}

// The box's text library is a module beside the program: where it is missing or is no library
// of this build (as after an update while the game ran), the box cannot show, which one line says
// after the error's, and the start ends at once as where no one can answer.
TEST_F(GameStartEndToEndTest, WithoutItsTextLibraryTheBoxSaysWhyItCannotShowAndTheStartEnds) {
  const WindowManagerClaim claim(screen);
  ASSERT_TRUE(screen.windowManagerRuns());
  struct Case {
    const char* what;
    std::function<void(const fs::path& module)> make;
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}},
      {"not a library", [](const fs::path& module) { std::ofstream(module) << "not a library\n"; }},
      {"a library without its entry", [](const fs::path& module) { fs::copy_file(libraryOfThisProcess("libz.so"), module); }},
      {"the text library of another build", [](const fs::path& module) { fs::copy_file(moduleOfAnotherBuild(), module); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(storage.folder() / "game");
    const fs::path program = gameWithoutThePicture();
    const fs::path module = program.parent_path() / "ozmira-boxtext.so";
    fs::remove(module);
    c.make(module);
    GameProcess game(program, storage.folder(), {}, {});
    EXPECT_EQ(game.waitForExit(60s), 255) << game.errors();
    const std::string errors = game.errors();
    const size_t error = errors.find("Error: Cannot load the asset"), why = errors.find("kiln: the error box cannot show");
    ASSERT_NE(error, std::string::npos) << errors;
    ASSERT_NE(why, std::string::npos) << errors;
    EXPECT_LT(error, why) << errors;
    EXPECT_EQ(lines(errors.substr(error)), 2u) << errors;
    EXPECT_FALSE(screen.find("Error", 0)) << "a box shows";
  }
}

// A game unpacked into a folder whose name holds a newline, a terminal's colour sequence and a
// right-to-left override: the fatal line names the picture's path as a player would type it, on
// one line, nothing raw in it (a log viewer that orders text would turn the rest around).
TEST_F(GameStartEndToEndTest, AFatalErrorFromAStrangelyNamedFolderIsOneEscapedLine) {
  if (screen.windowManagerRuns()) GTEST_SKIP() << "a window manager runs: the box would show";
  const std::string name = "two\nlines \x1B[31mred \u202Egnp";
  GameProcess game(gameWith([](const fs::path& picture) { fs::remove(picture); }, name), storage.folder(), {}, {});
  const std::string shownFolder = (storage.folder() / "two\\nlines \\x1b[31mred \\u202egnp").string();
  const std::string error = std::string("Error: Cannot load the asset \"") + kPicture + "\" (" + shownFolder + "/" +
                            kPicture + "): file not found\n";
  EXPECT_EQ(game.waitForExit(60s), 255) << game.errors();
  ASSERT_NE(game.errors().find(error), std::string::npos) << game.errors();
  EXPECT_EQ(game.errors().substr(game.errors().find(error)), error) << game.errors();
  EXPECT_EQ(game.errors().find('\x1B'), std::string::npos) << game.errors();
  EXPECT_EQ(game.errors().find("\u202E"), std::string::npos) << game.errors();
}

} // namespace
