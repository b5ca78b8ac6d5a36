// The real program in a window on the test display: it starts, shows the scene, spawns blocks,
// jumps on a key, opens and closes the credits and shows who made what, keeps the volume across
// starts and reads its window options. Pictures of each moment go to e2e-pictures/ in the build
// folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/TextOnScreen.h"
#include "platform/support/TemporaryStorage.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::GameProcess;
using e2e::Picture;

// Window pixels of the 960 x 540 window, half the scene's.
bool textsShow(const Picture& p) {
  return p.countBright(10, 10, 240, 25) > 150       // CURRENT_SPEED: 0
         && p.countBright(740, 10, 210, 25) > 150;  // BEST_SPEED: 0, right-aligned
}
int32_t herPixels(const Picture& p) { return p.countLit(409, 14, 104, 256); }
// Her lowest band, where her feet are while she runs and nothing while she is in the air.
int32_t feetPixels(const Picture& p) { return p.countLit(409, 250, 104, 20); }
bool blockOnTheRight(const Picture& p) { return p.countLit(530, 220, 430, 50) > 400; }
// The credits dim the scene: the best score's white turns dark grey and the title shows.
bool creditsShow(const Picture& p) { return p.countBright(740, 10, 210, 25) == 0 && p.countBright(380, 8, 200, 40) > 100; }
// The volume ball, a white square standing above and below the track: its centre column.
double ballCentre(const Picture& p) {
  int32_t sum = 0, count = 0;
  for (int32_t x = 170; x < 500; ++x)
    if (p.countBright(x, 499, 1, 2) == 2) sum += x, count++;
  return count ? double(sum) / count : -1;
}
// The track runs from window x 180 to 480, its band from y 487 to 527.
int32_t trackAt(double volume) { return 180 + static_cast<int32_t>(volume * 300); }
std::function<bool(const Picture&)> ballNear(double x) {
  return [x](const Picture& p) { return std::abs(ballCentre(p) - x) <= 3; };
}
// Beside the program, where its asset root is.
std::filesystem::path gameFolder() { return std::filesystem::path(OZMIRA_GAME).parent_path(); }

class GameEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    if (!e2e::X11Window().connected()) GTEST_SKIP() << "no X display";
  }
  static void save(const std::optional<Picture>& picture, const std::string& name) {
    if (picture) picture->save((GameProcess::pictureFolder() / (name + ".png")).string());
  }
  static std::optional<Picture> started(GameProcess& game, const std::string& name) {
    auto window = game.waitForWindow();
    if (!window) return std::nullopt;
    auto shown = game.waitForPicture(textsShow, 15s);
    save(shown, name);
    return shown;
  }
  test_support::TemporaryStorage storage;
};

TEST_F(GameEndToEndTest, SheRunsJumpsMeetsBlocksAndTheCreditsOpenAndClose) {
  GameProcess game(storage.folder(), {"--window-hardware=true"});
  auto window = game.waitForWindow();
  ASSERT_TRUE(window) << game.errors();
  e2e::X11Window screen;
  int32_t width = 0, height = 0;
  ASSERT_TRUE(screen.size(*window, width, height));
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 540);

  auto shown = game.waitForPicture(textsShow, 15s);
  const auto sceneAt = Clock::now();
  ASSERT_TRUE(shown && textsShow(*shown)) << game.errors();
  auto running = game.waitForPicture([](const Picture& p) { return herPixels(p) > 3000 && feetPixels(p) > 50; }, 3s);
  save(running, "running");
  EXPECT_GT(herPixels(*running), 3000);
  EXPECT_GT(feetPixels(*running), 50);
  EXPECT_FALSE(blockOnTheRight(*running));

  game.key("space");
  auto airborne = game.waitForPicture([](const Picture& p) { return herPixels(p) > 3000 && feetPixels(p) == 0; }, 1s);
  save(airborne, "airborne");
  EXPECT_EQ(feetPixels(*airborne), 0);

  auto block = game.waitForPicture(blockOnTheRight, 6s);
  const double blockAfter = std::chrono::duration<double>(Clock::now() - sceneAt).count();
  save(block, "first-block");
  EXPECT_TRUE(blockOnTheRight(*block));
  EXPECT_GT(blockAfter, 2.0);
  EXPECT_LT(blockAfter, 4.5);

  game.click(58, 505);  // CREDITS
  auto credits = game.waitForPicture(creditsShow, 3s);
  save(credits, "credits");
  ASSERT_TRUE(creditsShow(*credits));
  game.click(900, 505);  // Close, in the bottom-right corner
  auto back = game.waitForPicture([](const Picture& p) { return !creditsShow(p) && textsShow(p); }, 3s);
  save(back, "credits-closed");
  EXPECT_TRUE(textsShow(*back));
  EXPECT_EQ(game.quit(), 0) << game.errors();
}

TEST_F(GameEndToEndTest, TheVolumeKeysChangeTheVolumeThatTheNextStartShows) {
  {
    GameProcess game(storage.folder(), {"--window-hardware=true"});
    auto first = started(game, "volume-first");
    ASSERT_TRUE(first) << game.errors();
    EXPECT_NEAR(ballCentre(*first), 180 + 0.5 * 300, 3);
    game.key("minus");
    std::this_thread::sleep_for(100ms);  // a key a frame at least, as a player types
    game.key("minus");
    std::this_thread::sleep_for(100ms);
    save(game.grab(), "volume-lowered");  // the engine's volume overlay shows the change
    EXPECT_EQ(game.quit(), 0) << game.errors();
  }
  GameProcess again(storage.folder(), {"--window-hardware=true"});
  auto second = started(again, "volume-second");
  ASSERT_TRUE(second) << again.errors();
  EXPECT_NEAR(ballCentre(*second), 180 + 0.3 * 300, 3);
  EXPECT_EQ(again.quit(), 0);
}

TEST_F(GameEndToEndTest, AVolumeClickedOnTheSliderOutlivesAKillASecondLater) {
  {
    GameProcess game(storage.folder(), {"--window-hardware=true"});
    auto first = started(game, "slider-first");
    ASSERT_TRUE(first) << game.errors();
    game.click(trackAt(0.8), 505);
    auto clicked = game.waitForPicture(ballNear(trackAt(0.8)), 2s);
    save(clicked, "slider-clicked");
    EXPECT_NEAR(ballCentre(*clicked), trackAt(0.8), 3);
    std::this_thread::sleep_for(1s);
  }  // the process is killed here (SIGKILL): no exit flush
  GameProcess again(storage.folder(), {"--window-hardware=true"});
  auto second = started(again, "slider-after-kill");
  ASSERT_TRUE(second) << again.errors();
  EXPECT_NEAR(ballCentre(*second), trackAt(0.8), 3);
  EXPECT_EQ(again.quit(), 0) << again.errors();
}

TEST_F(GameEndToEndTest, APlusKeyMovesTheBall) {
  GameProcess game(storage.folder(), {"--window-hardware=true"});
  auto first = started(game, "plus-before");
  ASSERT_TRUE(first) << game.errors();
  EXPECT_NEAR(ballCentre(*first), trackAt(0.5), 3);
  game.key("plus");
  auto raised = game.waitForPicture(ballNear(trackAt(0.6)), 2s);
  save(raised, "plus-after");
  EXPECT_NEAR(ballCentre(*raised), trackAt(0.6), 3);
  EXPECT_EQ(game.quit(), 0) << game.errors();
}

// The game started by a bash script that runs these lines first and then execs it with the
// arguments: the same process, with what the script changed (ignored signals, closed streams).
std::vector<std::string> launchedBy(const std::string& lines, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"-c", lines + "; exec \"$0\" \"$@\"", OZMIRA_GAME};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

class LinkOpenerEndToEndTest : public GameEndToEndTest {
protected:
  // A stand-in xdg-open in a folder of its own, running these lines there; the game's PATH holds
  // only that folder.
  void opener(const std::string& script) const {
    std::filesystem::create_directories(openerFolder());
    std::ofstream(openerFolder() / "xdg-open") << "#!/bin/sh\ncd '" << openerFolder().string() << "' || exit 99\n"
                                               << script << "\n";
    std::filesystem::permissions(openerFolder() / "xdg-open", std::filesystem::perms::owner_all);
  }
  std::filesystem::path openerFolder() const { return storage.folder() / "opener"; }
  // How many times standard error holds the line.
  static size_t times(const GameProcess& game, const std::string& line) {
    const std::string errors = game.errors();
    size_t count = 0;
    for (size_t at = errors.find(line); at != std::string::npos; at = errors.find(line, at + 1)) ++count;
    return count;
  }
  static bool showsTheCredits(GameProcess& game, const std::string& name) {
    if (!started(game, name + "-start")) return false;
    game.click(58, 505);  // CREDITS
    auto credits = game.waitForPicture(creditsShow, 3s);
    save(credits, name + "-credits");
    return credits && creditsShow(*credits);
  }
  static constexpr const char* kFailed =
      "lumo: opening \"https://github.com/rbanffy/3270font\": xdg-open exited with status 3\n";
};

// The IBM 3270 font's link icon clicked five times on an xdg-open that prints a screenful and
// exits 3: the game's standard error holds five lines of its own and none of the opener's.
TEST_F(LinkOpenerEndToEndTest, FiveClicksOnAFailingOpenerAreOurLinesOnly) {
  opener("for i in 1 2 3 4 5 6 7 8; do echo \"xdg-open: no method available $i\"; echo \"opener line $i\" >&2; done\nexit 3");
  GameProcess game(OZMIRA_GAME, storage.folder(), {"--window-hardware=false"}, {"PATH=" + openerFolder().string()});
  ASSERT_TRUE(showsTheCredits(game, "opener")) << game.errors();
  for (size_t click = 1; click <= 5; ++click) {
    game.click(901, 123);  // the IBM 3270 font's link icon
    const auto end = Clock::now() + 5s;
    while (times(game, kFailed) < click && Clock::now() < end) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(times(game, kFailed), click) << game.errors();
  }
  EXPECT_EQ(game.errors().find("opener line"), std::string::npos) << game.errors();
  EXPECT_EQ(game.errors().find("no method available"), std::string::npos) << game.errors();
  EXPECT_EQ(game.quit(), 0) << game.errors();
}

// A real xdg-open takes seconds before a browser starts: a link clicked and the game closed while
// the opener still works (here until the test lets it go on) still opens, after the game has
// ended, and closing does not wait for it. A launcher that ignored SIGCHLD changes nothing: a
// failing opener is still said.
TEST_F(LinkOpenerEndToEndTest, ALinkClickedJustBeforeQuittingStillOpens) {
  for (const char* launcher : {"true", "trap '' CHLD"}) {
    SCOPED_TRACE(launcher);
    std::filesystem::remove_all(openerFolder());
    opener("exit 3");
    GameProcess game("/bin/bash", storage.folder(), launchedBy(launcher, {"--window-hardware=false"}),
                     {"PATH=" + openerFolder().string()});
    ASSERT_TRUE(showsTheCredits(game, "late-link")) << game.errors();
    game.click(901, 123);
    const auto said = Clock::now() + 5s;
    while (times(game, kFailed) < 1 && Clock::now() < said) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(times(game, kFailed), 1U) << game.errors();

    opener(": > started; while [ ! -e go ]; do /bin/sleep 0.05; done; echo opened > mark.part && /bin/mv mark.part mark");
    game.click(901, 123);
    const auto opening = Clock::now() + 10s;
    while (!std::filesystem::exists(openerFolder() / "started") && Clock::now() < opening)
      std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(std::filesystem::exists(openerFolder() / "started")) << game.errors();
    EXPECT_EQ(game.quit(), 0) << "closing waited for the opener\n" << game.errors();
    std::ofstream(openerFolder() / "go").close();
    const auto end = Clock::now() + 10s;
    while (!std::filesystem::exists(openerFolder() / "mark") && Clock::now() < end) std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(std::filesystem::exists(openerFolder() / "mark")) << "the page never opened";
    EXPECT_EQ(times(game, kFailed), 1U) << game.errors();
  }
}

// Started with standard output and standard error closed, the game still plays and SIGTERM still
// closes it at once: the X connection does not take descriptor 2, where the lines the game says
// once it is connected (the window's kind, the silent sound) would go into the X protocol.
TEST_F(GameEndToEndTest, StartedWithItsStreamsClosedItPlaysAndClosesOnSigterm) {
  GameProcess game("/bin/bash", storage.folder(), launchedBy("exec >&- 2>&-", {}), {"SDL_AUDIODRIVER"});
  auto shown = started(game, "streams-closed");
  ASSERT_TRUE(shown) << "the game never showed its scene";
  EXPECT_GT(herPixels(*shown), 3000);
  const auto closing = Clock::now();
  ::kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.waitForExit(1s), 0);
  EXPECT_LT(Clock::now() - closing, 1s);
}

// Read from the screen: every phrase shows in the game's font, and none of a set that must not.
// A software window draws the same pixels on every machine.
TEST_F(GameEndToEndTest, TheCreditsNameTheFontsAndTheirLicences) {
  const e2e::TextOnScreen reader((gameFolder() / "assets/fonts/CheckboxFLF.ttf").string(), 48, 2);
  ASSERT_TRUE(reader.loaded());
  GameProcess game(storage.folder(), {"--window-hardware=false"});
  ASSERT_TRUE(started(game, "credits-text-start")) << game.errors();
  game.click(58, 505);  // CREDITS
  auto credits = game.waitForPicture(creditsShow, 3s);
  save(credits, "credits-text");
  ASSERT_TRUE(creditsShow(*credits));
  for (const char* phrase : {"IBM 3270", "Ricardo Banffy", "BSD-3 or OFL", "Atari Small", "Thomas A. Fine",
                             "free with notice", "Quicksand Project Authors", "SIL OFL 1.1", "tools/",
                             "assets/fonts/", "SIL Open Font License"})
    EXPECT_GE(reader.match(*credits, phrase), e2e::TextOnScreen::kFound) << phrase;
  // What the credits said before they named the real sources.
  for (const char* phrase : {"example.org", "Lumivox", "Animations by"})
    EXPECT_LT(reader.match(*credits, phrase), e2e::TextOnScreen::kFound) << phrase;
  EXPECT_EQ(game.quit(), 0) << game.errors();

  // Their licences ship beside the fonts, as the packages give them.
  for (const char* licence : {"IBM-3270-copyright.txt", "Atari-Small-copyright.txt", "Quicksand-copyright.txt"}) {
    std::ifstream file(gameFolder() / "assets/fonts" / licence);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("Copyright"), std::string::npos) << licence;
  }
}

TEST_F(GameEndToEndTest, ASoftwareWindowPlaysInBlitMode) {
  GameProcess game(storage.folder(), {"--window-hardware=false"});
  auto shown = started(game, "software");
  ASSERT_TRUE(shown) << game.errors();
  EXPECT_GT(herPixels(*shown), 3000);
  auto block = game.waitForPicture(blockOnTheRight, 6s);
  save(block, "software-block");
  EXPECT_TRUE(blockOnTheRight(*block));
  EXPECT_EQ(game.quit(), 0) << game.errors();
}

// The error box's text libraries are loaded only when a box shows: a start that plays maps none.
TEST_F(GameEndToEndTest, AStartThatShowsNoBoxMapsNoneOfTheBoxsTextLibraries) {
  for (const char* kind : {"--window-hardware=false", "--window-hardware=true"}) {
    SCOPED_TRACE(kind);
    GameProcess game(storage.folder(), {kind});
    ASSERT_TRUE(started(game, "no-box")) << game.errors();
    const auto block = game.waitForPicture(blockOnTheRight, 20s);
    ASSERT_TRUE(block && blockOnTheRight(*block)) << "not playing yet";
    std::ifstream maps("/proc/" + std::to_string(game.pid()) + "/maps");
    const std::string mapped{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    ASSERT_NE(mapped.find("libSDL2"), std::string::npos) << mapped;
    for (const char* library : {"libpango", "libcairo", "libharfbuzz", "libfribidi", "libfontconfig", "libglib-2.0"})
      EXPECT_EQ(mapped.find(library), std::string::npos) << library << " is mapped";
    EXPECT_EQ(game.quit(), 0) << game.errors();
  }
}

// Under Xvfb OpenGL is always a software rasterizer: without the option the game draws on the CPU.
TEST_F(GameEndToEndTest, WithoutTheOptionASoftwareRasterizerMakesASoftwareWindowAndSaysSo) {
  GameProcess game(storage.folder());
  auto shown = started(game, "chosen");
  ASSERT_TRUE(shown) << game.errors();
  EXPECT_GT(herPixels(*shown), 3000);
  EXPECT_EQ(game.quit(), 0) << game.errors();
  const std::string errors = game.errors();
  const std::string notice = "drawing on the CPU; --window-hardware=true keeps OpenGL";
  ASSERT_NE(errors.find(notice), std::string::npos) << errors;
  EXPECT_EQ(errors.find(notice, errors.find(notice) + 1), std::string::npos) << "said once: " << errors;
  EXPECT_EQ(errors.find("drawing in software instead"), std::string::npos) << errors;
}

TEST_F(GameEndToEndTest, ABadWindowWidthIsReportedAndTheDefaultKept) {
  GameProcess game(storage.folder(), {"--window-hardware=true", "--window-width=abc"});
  auto window = game.waitForWindow();
  ASSERT_TRUE(window) << game.errors();
  // Quit once the scene shows: a window the server has mapped may still be the start's, which a
  // SIGTERM ends with a status of its own.
  const auto shown = game.waitForPicture(textsShow, 15s);
  ASSERT_TRUE(shown && textsShow(*shown)) << game.errors();
  int32_t width = 0, height = 0;
  ASSERT_TRUE(e2e::X11Window().size(*window, width, height));
  EXPECT_EQ(width, 960);
  EXPECT_EQ(game.quit(), 0);
  EXPECT_NE(game.errors().find("--window-width=abc"), std::string::npos) << game.errors();
}

// The window options the game itself could undo: full screen (the game's start sets the display
// state) and a minimized start (which SDL drops on X11 unless asked once the window shows).
class WindowOptionsEndToEndTest : public GameEndToEndTest {
protected:
  e2e::X11Window screen;
};

TEST_F(WindowOptionsEndToEndTest, AFullScreenStartCoversTheScreenOnceTheGamePlays) {
  GameProcess game(storage.folder(), {"--window-hardware=true", "--window-fullscreen=true"});
  auto window = game.waitForWindow();
  ASSERT_TRUE(window) << game.errors();
  int32_t screenWidth = 0, screenHeight = 0;
  ASSERT_TRUE(screen.screenSize(screenWidth, screenHeight));
  // The scene's texts, wherever the window's size puts them (the scene keeps its shape).
  const double scale = std::min(screenWidth / 960.0, screenHeight / 540.0);
  const auto texts = [scale](const Picture& p) {
    const auto at = [scale](int32_t v) { return static_cast<int32_t>(v * scale); };
    return p.width > at(950) && p.countBright(at(10), at(10), at(240), at(25)) > 150 * scale * scale;
  };
  auto shown = game.waitForPicture(texts, 15s);
  save(shown, "fullscreen");
  ASSERT_TRUE(shown && texts(*shown)) << game.errors();
  std::this_thread::sleep_for(500ms);  // the game has started: what it does to the window is done

  int32_t x = -1, y = -1, width = 0, height = 0;
  ASSERT_TRUE(screen.position(*window, x, y));
  ASSERT_TRUE(screen.size(*window, width, height));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(width, screenWidth);
  EXPECT_EQ(height, screenHeight);
  if (screen.windowManagerRuns()) {
    const auto state = screen.netWmState(*window);
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_FULLSCREEN"), state.end());
  }
  EXPECT_EQ(game.quit(), 0) << game.errors();
  EXPECT_EQ(game.errors().find("full screen"), std::string::npos) << game.errors();
}

TEST_F(WindowOptionsEndToEndTest, AMinimizedStartIsMinimizedOrReportedWithoutAWindowManager) {
  GameProcess game(storage.folder(), {"--window-hardware=true", "--window-minimized=true"});
  auto window = game.waitForWindow(20s, true);
  ASSERT_TRUE(window) << game.errors();
  const auto end = Clock::now() + 5s;
  const std::string report = "no window manager minimized it";
  while (Clock::now() < end && !screen.iconic(*window) && game.errors().find(report) == std::string::npos)
    std::this_thread::sleep_for(20ms);
  if (screen.windowManagerRuns())
    EXPECT_TRUE(screen.iconic(*window));
  else
    EXPECT_NE(game.errors().find(report), std::string::npos) << game.errors();
  EXPECT_EQ(game.quit(), 0) << game.errors();
}

} // namespace
