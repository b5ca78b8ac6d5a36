// The fatal error's box on X11 under a window manager (openbox, on an X server of the test's own):
// the game's own window, fitting the screen, every letter of a folder named in the player's
// language drawn, the reason at the end of a long path shown, no frame of the window manager's
// (whose minimise could lose it) around it, moved by a drag of its title bar and answered by
// Enter after it, by Space, and by a click on its "OK" or its close button; a key held from before
// it shows does not answer it, even where the game's window took it, and one pressed the moment
// it has the keyboard does, as a click on OK then does; every key answer ends with the start's
// line alone on a machine whose cores are all busy.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/ErrorBoxOnScreen.h"
#include "e2e/GameProcess.h"
#include "e2e/PrivateXServer.h"
#include "e2e/X11WindowWatch.h"
#include "platform/support/TemporaryStorage.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::GameProcess;

// The library that holds the game's start at a file until the test lets it go on.
std::string heldStartShim() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / OZMIRA_HELD_START_SHIM).lexically_normal();
}

// The CPU time the process has spent, in clock ticks (user and system, every thread).
long cpuTicks(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t name = stat.rfind(')');  // the program's name may hold spaces
  if (name == std::string::npos) return -1;
  std::istringstream fields(stat.substr(name + 2));
  std::string field;
  for (int i = 3; i < 14; ++i) fields >> field;  // state to cmajflt
  long user = -1, system = -1;
  fields >> user >> system;
  return user < 0 || system < 0 ? -1 : user + system;
}

// While it lives, a thread spins on each core the test may run on, as on a machine whose every
// core is kept busy: the X server then takes its clients' requests in its own order.
class BusyCores {
public:
  BusyCores() {
    cpu_set_t cores;
    const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 4;
    for (int i = 0; i < count; ++i)
      spinners_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyCores() {
    stop_ = true;
    for (std::thread& spinner : spinners_) spinner.join();
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> spinners_;
};

class ErrorBoxX11EndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    if (!server.running()) GTEST_SKIP() << "no X server of the test's own: " << server.failure();
    windowManager = e2e::startWithErrorsIn({"openbox", "--sm-disable"}, {"DISPLAY=" + server.name()},
                                           (storage.folder() / "openbox.log").string());
    const auto end = Clock::now() + 20s;
    while (!screen->windowManagerRuns() && Clock::now() < end) std::this_thread::sleep_for(50ms);
    if (!screen->windowManagerRuns())
      GTEST_SKIP() << "openbox did not start (scripts/install-deps.sh --tests installs it)";
  }
  void TearDown() override {
    if (windowManager <= 0) return;
    ::kill(windowManager, SIGTERM);
    ::waitpid(windowManager, nullptr, 0);
  }

  // The game's box once it shows and is drawn; nothing where it never shows.
  std::optional<unsigned long> boxOf(GameProcess& game) const {
    std::optional<unsigned long> window;
    for (const auto end = Clock::now() + 60s; !window && game.running() && Clock::now() < end;)  // a loaded machine
      if (!(window = screen->find("Error", game.pid()))) std::this_thread::sleep_for(50ms);
    if (window) std::this_thread::sleep_for(500ms);  // drawn once it maps
    return window;
  }

  int xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return e2e::runToEnd(command, {"DISPLAY=" + server.name()});
  }

  // The pointer on a button of the game's box, once it shows.
  void putThePointerOn(GameProcess& game, e2e::BoxPlace e2e::BoxButtons::*button) const {
    const std::optional<unsigned long> window = boxOf(game);
    ASSERT_TRUE(window) << game.errors();
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(screen->position(*window, x, y) && screen->size(*window, width, height));
    const std::optional<e2e::BoxButtons> buttons = e2e::boxButtons(game.errors(), width, height);
    ASSERT_TRUE(buttons) << game.errors();
    const e2e::BoxPlace& place = (*buttons).*button;
    xdotool({"mousemove", "--sync", std::to_string(x + (place.left + place.right) / 2),
             std::to_string(y + (place.top + place.bottom) / 2)});
  }

  // A key held down (xdotool keydown) while it lives.
  class HeldKey {
  public:
    HeldKey(const ErrorBoxX11EndToEndTest& test, std::string key) : test_(test), key_(std::move(key)) {
      test_.xdotool({"keydown", key_});
    }
    ~HeldKey() { letGo(); }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    void letGo() const {
      if (down_) test_.xdotool({"keyup", key_});
      down_ = false;
    }
    const std::string& key() const { return key_; }

  private:
    const ErrorBoxX11EndToEndTest& test_;
    std::string key_;
    mutable bool down_ = true;
  };

  // The key held from before the box shows: the X server repeats it into the box once it has the
  // focus, and it leaves the box open; let go, and pressed again, it answers. The box has taken
  // every repeat and the release once it answers a second ping after them: the first is answered
  // as it reads them, the second only after it went through what it read, and one that answered
  // goes away unread.
  void leavesTheBoxOpen(GameProcess& game, const HeldKey& held) const {
    const std::optional<unsigned long> shown = boxOf(game);
    std::optional<e2e::X11WindowWatch> watch;
    if (shown) watch.emplace(server.name(), *shown);
    const bool repeated = watch && watch->waitForPresses(held.key(), 2, 20s);
    held.letGo();
    ASSERT_TRUE(shown) << "no box showed, or the held key answered it unseen: " << game.errors();
    ASSERT_TRUE(repeated) << "the server repeated no held key into the box";
    EXPECT_TRUE(watch->answersPing(20s) && watch->answersPing(20s))
        << "the held key answered the box unseen: " << game.errors();
    EXPECT_TRUE(game.running()) << game.errors();
    xdotool({"key", held.key()});
    EXPECT_EQ(game.waitForExit(10s), 255) << game.errors();
  }

  test_support::TemporaryStorage storage;
  e2e::PrivateXServer server;
  std::optional<e2e::X11Window> screen = server.running() ? std::optional(e2e::X11Window(server.name())) : std::nullopt;
  int windowManager = -1;
};

TEST_F(ErrorBoxX11EndToEndTest, TheBoxFitsTheScreenShowsEveryLetterAndTheReasonAndAnswersEnterAfterADrag) {
  int32_t screenWidth = 0, screenHeight = 0;
  ASSERT_TRUE(screen->screenSize(screenWidth, screenHeight));
  for (const e2e::BoxCase& box : e2e::boxCases(storage.folder())) {
    SCOPED_TRACE(box.what);
    GameProcess game(box.program, storage.folder(), {}, {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY"});
    const std::optional<unsigned long> window = boxOf(game);
    ASSERT_TRUE(window) << game.errors();
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(screen->position(*window, x, y) && screen->size(*window, width, height));
    const std::optional<e2e::Picture> shown = screen->grab(*window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(e2e::boxDiffers(box, *shown, {0, 0, width, height}, screenWidth, screenHeight, game.errors(),
                              "x11"),
              "");
    EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= screenWidth && y + height <= screenHeight) << x << ", " << y;
    const std::vector<long> frame = screen->frameExtents(*window);  // left, right, top, bottom
    EXPECT_TRUE(frame.size() != 4 || frame[2] == frame[0]) << "a title bar of the window manager's, " << frame[2]
                                                            << " pixels high, is above the box";
    // A drag of its title bar moves it, and Enter answers it then.
    // The window manager takes the move from the press's message; the pointer moves once it has.
    xdotool({"mousemove", "--sync", std::to_string(x + 60), std::to_string(y + 12)});
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step) {
      std::this_thread::sleep_for(150ms);
      xdotool({"mousemove", "--sync", std::to_string(x + 60 + 10 * step), std::to_string(y + 12 + 10 * step)});
    }
    xdotool({"mouseup", "1"});
    int32_t movedX = x, movedY = y;
    for (const auto end = Clock::now() + 5s; movedX == x && Clock::now() < end; std::this_thread::sleep_for(50ms))
      screen->position(*window, movedX, movedY);
    EXPECT_NE(movedX, x) << "the drag did not move the box";
    ASSERT_TRUE(e2e::X11WindowWatch(server.name(), *window).waitForTheKeyboard(20s)) << "the move never ended";
    xdotool({"key", "Return"});
    EXPECT_EQ(game.waitForExit(10s), 255) << game.errors();
  }
}

TEST_F(ErrorBoxX11EndToEndTest, AClickOnOkOrOnTheCloseButtonAnswersTheBox) {
  const e2e::BoxCase box = e2e::boxCases(storage.folder()).front();
  const struct {
    const char* what;
    e2e::BoxPlace e2e::BoxButtons::*button;
  } answers[] = {{"a click on OK", &e2e::BoxButtons::ok}, {"a click on the close button", &e2e::BoxButtons::close}};
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.what);
    GameProcess game(box.program, storage.folder(), {}, {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY"});
    putThePointerOn(game, answer.button);
    if (HasFatalFailure()) return;
    xdotool({"click", "1"});
    EXPECT_EQ(game.waitForExit(10s), 255) << game.errors();
  }
}

// Waiting for its answer, the box sleeps until the window system has something for it: over ten
// seconds of waiting it spends next to no CPU (a clock tick or two, where waking every few
// milliseconds spends more than five).
TEST_F(ErrorBoxX11EndToEndTest, TheBoxSpendsNoCpuWhileItWaits) {
  const e2e::BoxCase box = e2e::boxCases(storage.folder()).front();
  GameProcess game(box.program, storage.folder(), {}, {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY"});
  ASSERT_TRUE(boxOf(game)) << game.errors();
  const long before = cpuTicks(game.pid());
  std::this_thread::sleep_for(10s);  // the time measured, not a wait for something to happen
  const long after = cpuTicks(game.pid());
  ASSERT_TRUE(before >= 0 && after >= 0) << "no /proc/<pid>/stat to read";
  EXPECT_LE(after - before, 2) << "clock ticks spent waiting";
  xdotool({"key", "Return"});
  EXPECT_EQ(game.waitForExit(10s), 255) << game.errors();
}

TEST_F(ErrorBoxX11EndToEndTest, SpaceAnswersTheBoxAndAKeyHeldFromBeforeItShowsDoesNot) {
  const e2e::BoxCase box = e2e::boxCases(storage.folder()).front();
  {
    SCOPED_TRACE("Space, on OK's focus outline");
    GameProcess game(box.program, storage.folder(), {}, {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY"});
    ASSERT_TRUE(boxOf(game)) << game.errors();
    xdotool({"key", "space"});
    EXPECT_EQ(game.waitForExit(10s), 255) << game.errors();
  }
  for (const char* key : {"Return", "space", "Escape"}) {
    SCOPED_TRACE(std::string(key) + " held from before the box shows");
    GameProcess game(box.program, storage.folder(), {}, {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY"});
    ASSERT_FALSE(screen->find("Error", game.pid())) << "the box showed before the key went down";
    const HeldKey held(*this, key);
    leavesTheBoxOpen(game, held);
  }
}

// A start that fails only once its window has taken the key's press or the server's repeats of
// it (a slow disk: the start held at the picture it cannot find), whether the key went down before
// the window showed or once it had the keyboard, and however long it was held there: the key does
// not answer the box, which takes nothing meant for the window before it.
TEST_F(ErrorBoxX11EndToEndTest, AKeyHeldThroughAStartWhoseWindowTookItDoesNotAnswerTheBox) {
  const e2e::BoxCase box = e2e::boxCases(storage.folder()).front();
  const std::filesystem::path goOn = storage.folder() / "go-on";
  const struct {
    const char* key;
    bool beforeTheWindow;
    int pressesTaken;  // by the game's window before the start goes on
  } holds[] = {{"Return", true, 2}, {"Return", false, 25}, {"space", false, 2}, {"Escape", true, 25}};
  for (const auto& hold : holds) {
    SCOPED_TRACE(std::string(hold.key) + (hold.beforeTheWindow ? " down before" : " down after") +
                 " the game's window showed, " + std::to_string(hold.pressesTaken) + " presses in it");
    std::filesystem::remove(goOn);
    GameProcess game(box.program, storage.folder(), {},
                     {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY", "LD_PRELOAD=" + heldStartShim(),
                      "OZMIRA_HELD_FILE=/block.png", "OZMIRA_HELD_UNTIL=" + goOn.string()});
    std::optional<HeldKey> held;
    if (hold.beforeTheWindow) held.emplace(*this, hold.key);
    const std::optional<unsigned long> window = game.waitForWindow(60s);
    ASSERT_TRUE(window) << game.errors();
    e2e::X11WindowWatch watch(server.name(), *window);
    if (!hold.beforeTheWindow) {
      game.focus();
      held.emplace(*this, hold.key);
    }
    const bool taken = watch.waitForPresses(hold.key, hold.pressesTaken, 20s);
    std::ofstream(goOn).close();
    ASSERT_TRUE(taken) << "the game's window took no press of the held key";
    leavesTheBoxOpen(game, *held);
  }
}

// A key pressed or a click on OK given the moment the box has the keyboard answers it, though
// the box may not have drawn its first frame yet: the press is its own, not one of a key held
// from before, and the click is not one that only gave it the focus.
TEST_F(ErrorBoxX11EndToEndTest, AKeyOrAClickGivenAsTheBoxTakesTheKeyboardAnswersIt) {
  const e2e::BoxCase box = e2e::boxCases(storage.folder()).front();
  {
    SCOPED_TRACE("the pointer put on OK");
    GameProcess game(box.program, storage.folder(), {}, {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY"});
    // Every box of the case opens at the same place, so the pointer waits on OK for the next.
    putThePointerOn(game, &e2e::BoxButtons::ok);
    if (HasFatalFailure()) return;
    xdotool({"key", "Return"});
    ASSERT_EQ(game.waitForExit(10s), 255) << game.errors();
  }
  const std::vector<std::string> answers[] = {{"key", "Return"}, {"click", "1"}, {"key", "space"},
                                              {"click", "1"}, {"key", "Escape"}, {"click", "1"}};
  for (int round = 0; round < 12; ++round) {
    const std::vector<std::string>& answer = answers[round % 6];
    SCOPED_TRACE(answer[0] + " " + answer[1] + ", round " + std::to_string(round + 1));
    GameProcess game(box.program, storage.folder(), {}, {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY"});
    std::optional<unsigned long> window;
    for (const auto end = Clock::now() + 60s; game.running() && Clock::now() < end; std::this_thread::sleep_for(1ms))
      if ((window = screen->find("Error", game.pid())) && screen->focus() == *window) break;
    ASSERT_TRUE(window && screen->focus() == *window) << game.errors();
    xdotool(answer);
    EXPECT_EQ(game.waitForExit(10s), 255) << "the first answer did not answer the box: " << game.errors();
  }
}

// Closed by another program (`xdotool windowclose`, a task manager), the box ends the game as
// answering it does: the fatal status, and nothing written after the start's own line.
TEST_F(ErrorBoxX11EndToEndTest, TheBoxClosedByAnotherProgramEndsTheGameWithTheStartsLineOnly) {
  const e2e::BoxCase box = e2e::boxCases(storage.folder()).front();
  GameProcess game(box.program, storage.folder(), {}, {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY"});
  const std::optional<unsigned long> window = boxOf(game);
  ASSERT_TRUE(window) << game.errors();
  const std::string written = game.errors();
  ASSERT_NE(written, "");
  xdotool({"windowclose", std::to_string(*window)});
  EXPECT_EQ(game.waitForExit(10s), 255) << game.errors();
  EXPECT_EQ(game.errors(), written);
}

// Every key answer ends the game with the fatal status and the start's line alone, however the
// server orders the box's requests against SDL's own on a loaded machine (its wait's wake-up,
// sent to the window the answer destroys, came back as Xlib's report and status 1).
TEST_F(ErrorBoxX11EndToEndTest, KeyAnswersOnAMachineWithEveryCoreBusyEndWithTheStartsLineOnly) {
  const e2e::BoxCase box = e2e::boxCases(storage.folder()).front();
  const char* const keys[] = {"Return", "space", "Escape"};
  const BusyCores busy;
  for (int answer = 0; answer < 24; ++answer) {
    const char* key = keys[answer % 3];
    SCOPED_TRACE(std::string(key) + ", answer " + std::to_string(answer + 1));
    GameProcess game(box.program, storage.folder(), {}, {"DISPLAY=" + server.name(), "WAYLAND_DISPLAY"});
    ASSERT_TRUE(boxOf(game)) << game.errors();
    const std::string written = game.errors();
    xdotool({"key", key});
    ASSERT_EQ(game.waitForExit(30s), 255) << game.errors();
    ASSERT_EQ(game.errors(), written);
  }
}

} // namespace
