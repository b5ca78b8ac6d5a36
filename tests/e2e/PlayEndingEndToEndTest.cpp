// How the real program ends once it plays, as a player and a launcher see it: a display gone
// (the X server or the compositor killed) or its window destroyed by another program ends it with
// the fatal status and one line of ours naming what was lost; SIGTERM and Ctrl-C close it as
// closing the window does, with a display that does not answer (a stopped server) too, and under
// a launcher that handed SIGTERM over blocked. Each case lowers the volume with a key first: the setting is saved however the game ends.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/OnNestedWeston.h"
#include "e2e/PrivateXServer.h"
#include "platform/support/TemporaryStorage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::GameProcess;

// The save after one press of the volume-down key from the defaults.
const std::string kLowered = "oy6:volumed0.4y4:mutefg";

std::string savedIn(const fs::path& folder) {
  std::ifstream in(folder / "corvexa.sol", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sound tray at the top of the scene: its bars are lit while it shows after a volume key.
int32_t trayLight(const e2e::Picture& p) { return p.countBright(400, 0, 160, 30); }

const char* hardwareOption(bool hardware) { return hardware ? "--window-hardware=true" : "--window-hardware=false"; }

struct Ending {
  const char* what;
  bool hardware;
  int signal;
};
const Ending kSignalEndings[] = {
    {"CPU-drawn, SIGTERM", false, SIGTERM},
    {"OpenGL, SIGTERM", true, SIGTERM},
    {"CPU-drawn, Ctrl-C", false, SIGINT},
    {"OpenGL, Ctrl-C", true, SIGINT},
};

// Sends the signal; its exit status, -1 when it still runs after a while: a display that does not
// answer must not hold it (the game gives such a display up 0.8 s after the signal; the wait is
// generous for a loaded machine). How long it took is recorded.
int endBy(testing::Test& test, GameProcess& game, const Ending& ending, const std::string& system) {
  ::kill(game.pid(), ending.signal);
  const auto sent = Clock::now();
  const int status = game.waitForExit(3s);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
  test.RecordProperty(system + "_" + (ending.hardware ? "opengl" : "cpu") + "_" + std::to_string(ending.signal) +
                          "_ended_after_ms",
                      std::to_string(took));
  return status;
}

// The game on an X server of each case's own, which the case may stop or kill.
class PlayEndingOnX11Test : public testing::Test {
protected:
  void SetUp() override {
    e2e::PrivateXServer probe;
    if (!probe.running()) GTEST_SKIP() << "no X server of our own: " << probe.failure();
  }
  // The game on the server alone, playing, the volume lowered by a key; null when no scene showed.
  static std::unique_ptr<GameProcess> playing(const e2e::PrivateXServer& server, const fs::path& folder, bool hardware) {
    fs::create_directories(folder);
    auto game = std::make_unique<GameProcess>(
        OZMIRA_GAME, folder, std::vector<std::string>{hardwareOption(hardware)},
        std::vector<std::string>{"DISPLAY=" + server.name(), "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR",
                                 "SDL_VIDEODRIVER"});
    const bool shows = game->waitForWindow() && game->waitForPicture(e2e::sceneFillsTheOutput, 30s);
    EXPECT_TRUE(shows) << game->errors();
    if (!shows) return nullptr;
    game->key("minus");
    std::this_thread::sleep_for(300ms);  // a frame or more sees the key
    game->leaveTheDisplay();
    return game;
  }
  test_support::TemporaryStorage storage;
};

// The server killed, or the game's window destroyed by another program (a task manager,
// `xdotool windowclose`), leaves the game nothing to show: it ends at once, naming what was lost.
TEST_F(PlayEndingOnX11Test, TheXServerOrTheWindowGoneEndsTheGameWithTheFatalStatusAndALineNamingItAfterTheSave) {
  for (const bool windowOnly : {false, true})
    for (const bool hardware : {false, true}) {
      SCOPED_TRACE(std::string(windowOnly ? "the window destroyed, " : "the server killed, ") + hardwareOption(hardware));
      e2e::PrivateXServer server;
      const fs::path folder = storage.folder() / (std::string(windowOnly ? "window-" : "server-") + hardwareOption(hardware));
      const std::unique_ptr<GameProcess> game = playing(server, folder, hardware);
      if (!game) continue;
      if (windowOnly) game->destroyWindow();
      else server.kill();
      const std::string display = "x11 \"" + server.name() + "\"";
      EXPECT_EQ(game->waitForExit(10s), 255) << game->errors();
      EXPECT_EQ(game->errors(), windowOnly ? "Error: Lost the game's window (" + display + ": destroyed by another program)\n"
                                           : "Error: Lost the connection to the display (" + display + ")\n");
      EXPECT_EQ(savedIn(folder), kLowered);
    }
}

// The marks a write of the save leaves: a temporary made in the folder, then synced and renamed
// over the file, changes the folder's modification time and the file's inode.
struct WriteMarks {
  ino_t inode = 0;
  int64_t fileModified = 0, fileChanged = 0, folderModified = 0;  // ns
  bool operator==(const WriteMarks&) const = default;
};

int64_t nanoseconds(const timespec& at) { return at.tv_sec * int64_t{1000000000} + at.tv_nsec; }

WriteMarks writeMarksOf(const fs::path& folder) {
  struct stat file {}, inFolder {};
  WriteMarks marks;
  if (::stat((folder / "corvexa.sol").c_str(), &file) == 0)
    marks = {file.st_ino, nanoseconds(file.st_mtim), nanoseconds(file.st_ctim), 0};
  if (::stat(folder.c_str(), &inFolder) == 0) marks.folderModified = nanoseconds(inFolder.st_mtim);
  return marks;
}

// Killed off the display (xkill) once its change is saved, the game ends at once: what it would
// save at the end is on disk already and is not written again, so a busy disk's syncs (80-190 ms
// each, and the file and its folder both synced) are not waited for. The end waits for nothing
// else, so what is checked is that nothing was written (about 0.1 s then on a quiet machine, which
// is recorded): a loaded machine's clock would fail the case, not the game.
TEST_F(PlayEndingOnX11Test, AClientKilledOffTheXServerEndsAtOnceWithoutWritingItsSaveAgain) {
  int round = 0;
  for (const bool hardware : {false, true, false, true}) {
    SCOPED_TRACE(hardwareOption(hardware));
    e2e::PrivateXServer server;
    const fs::path folder = storage.folder() / (hardwareOption(hardware) + std::to_string(++round));
    const std::unique_ptr<GameProcess> game = playing(server, folder, hardware);
    if (!game) continue;
    // The sound tray saves the change as it hides.
    for (const auto end = Clock::now() + 20s; savedIn(folder) != kLowered && Clock::now() < end;)
      std::this_thread::sleep_for(50ms);
    ASSERT_EQ(savedIn(folder), kLowered);
    const WriteMarks saved = writeMarksOf(folder);
    game->killItsClient();
    const auto killed = Clock::now();
    EXPECT_EQ(game->waitForExit(10s), 255) << game->errors();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed);
    RecordProperty(std::string("x11_killed_") + (hardware ? "opengl" : "cpu") + std::to_string(round) + "_ended_after_ms",
                   std::to_string(took.count()));
    EXPECT_EQ(game->errors(), "Error: Lost the connection to the display (x11 \"" + server.name() + "\")\n");
    EXPECT_EQ(savedIn(folder), kLowered);
    EXPECT_TRUE(writeMarksOf(folder) == saved) << "the save was written again at the end";
  }
}

TEST_F(PlayEndingOnX11Test, ASignalWithTheXServerStoppedClosesTheGameAsClosingItsWindowDoesAfterTheSave) {
  for (const Ending& ending : kSignalEndings) {
    SCOPED_TRACE(ending.what);
    e2e::PrivateXServer server;
    const fs::path folder = storage.folder() / ending.what;
    const std::unique_ptr<GameProcess> game = playing(server, folder, ending.hardware);
    if (!game) continue;
    server.stop();
    EXPECT_EQ(endBy(*this, *game, ending, "x11"), 0) << game->errors();
    EXPECT_EQ(game->errors(), "");
    EXPECT_EQ(savedIn(folder), kLowered);
  }
}

// A launcher may hand the game SIGTERM blocked (the mask is inherited; a Python launcher's
// blocked one shows it): SIGTERM closes the game all the same.
TEST_F(PlayEndingOnX11Test, SigtermClosesTheGameThatALauncherStartedWithItBlocked) {
  e2e::PrivateXServer server;
  sigset_t terminate, before;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &terminate, &before);
  const std::unique_ptr<GameProcess> game = playing(server, storage.folder(), false);  // spawned with the mask
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (!game) return;
  EXPECT_EQ(endBy(*this, *game, {"SIGTERM", false, SIGTERM}, "x11_blocked"), 0) << game->errors();
  EXPECT_EQ(game->errors(), "");
  EXPECT_EQ(savedIn(storage.folder()), kLowered);
}

// The same on a weston of the test's own (kiosk shell: the game's window fills its output).
class PlayEndingOnWaylandTest : public e2e::OnNestedWeston {
protected:
  // The game on the compositor alone, playing, the volume lowered by a key; null when no scene showed.
  std::unique_ptr<GameProcess> playing(const fs::path& folder, bool hardware) const {
    // Keys typed on the test display reach weston's X window, which passes them on to the window it
    // shows. The X focus goes there before the game starts: weston's window losing it later would
    // pause the game, whose keys then do nothing until a click.
    const std::string output = std::to_string(weston->outputWindow());
    e2e::runToEnd({"xdotool", "mousemove", "--window", output, "200", "200"});  // --sync waits where it is already
    e2e::runToEnd({"xdotool", "windowfocus", "--sync", output});
    fs::create_directories(folder);
    auto game = std::make_unique<GameProcess>(
        OZMIRA_GAME, folder, std::vector<std::string>{hardwareOption(hardware)},
        std::vector<std::string>{"DISPLAY", "SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "WAYLAND_DISPLAY",
                                 "WAYLAND_SOCKET", "XDG_RUNTIME_DIR=" + runtimeFolder.string()});
    const std::optional<e2e::Picture> shown = waitForOutput(*game, e2e::sceneFillsTheOutput, 60s);
    const bool shows = shown && e2e::sceneFillsTheOutput(*shown);
    EXPECT_TRUE(shows) << game->errors();
    if (!shows) return nullptr;
    // The key is sent again until the sound tray shows (a key that lands shows it at once): weston
    // may take a moment to give the new window the keyboard.
    const int32_t trayHidden = trayLight(*shown);
    const auto trayShows = [&](const e2e::Picture& p) { return trayLight(p) > trayHidden; };
    bool landed = false;
    for (int attempt = 0; attempt < 5 && !landed; ++attempt) {
      e2e::runToEnd({"xdotool", "key", "minus"});
      const std::optional<e2e::Picture> look = waitForOutput(*game, trayShows, 2s);
      landed = look && trayShows(*look);
    }
    EXPECT_TRUE(landed) << "the key never reached the game";
    return game;
  }
};

// The CPU-drawn window's own frames may find the connection gone before SDL does (weston killed
// between the frame's pump and its present): that says nothing of its own either. The kill comes
// again to meet that turn.
TEST_F(PlayEndingOnWaylandTest, TheCompositorGoneEndsTheGameWithTheFatalStatusAndALineNamingItAfterTheSave) {
  int round = 0;
  for (const bool hardware : {false, true, false, false}) {
    SCOPED_TRACE(hardwareOption(hardware));
    if (!weston->alive()) weston.emplace(std::getenv("DISPLAY"), runtimeFolder);  // the one before was killed
    ASSERT_TRUE(weston->running()) << weston->failure();
    const fs::path folder = storage.folder() / (hardwareOption(hardware) + std::to_string(++round));
    const std::unique_ptr<GameProcess> game = playing(folder, hardware);
    if (!game) continue;
    weston->kill();
    EXPECT_EQ(game->waitForExit(10s), 255) << game->errors();
    EXPECT_EQ(game->errors(), "Error: Lost the connection to the display (wayland \"wayland-0\")\n");
    EXPECT_EQ(savedIn(folder), kLowered);
  }
}

TEST_F(PlayEndingOnWaylandTest, ASignalWithTheCompositorStoppedClosesTheGameAsClosingItsWindowDoesAfterTheSave) {
  for (const Ending& ending : kSignalEndings) {
    SCOPED_TRACE(ending.what);
    if (&ending != kSignalEndings) weston.emplace(std::getenv("DISPLAY"), runtimeFolder);  // the one before is stopped
    ASSERT_TRUE(weston->running()) << weston->failure();
    const fs::path folder = storage.folder() / ending.what;
    const std::unique_ptr<GameProcess> game = playing(folder, ending.hardware);
    if (!game) continue;
    weston->stop();
    EXPECT_EQ(endBy(*this, *game, ending, "wayland"), 0) << game->errors();
    EXPECT_EQ(game->errors(), "");
    EXPECT_EQ(savedIn(folder), kLowered);
  }
}

} // namespace
