// The real program on weston's desktop shell, nested in the test's X display, where clients draw
// their own title bars (SDL through libdecor and its plugin): the game's window has one, whose
// close button ends the game and after a click or a drag on which the keys still reach the game;
// without a plugin one line of ours says so. A maximized start fills the desktop, and shows as
// soon as a plain one. A start that
// cannot go on shows the "Error" box, a window of the game's own with a title bar of its own,
// until it is answered. Input goes to weston's own X window, which relays it to the window under
// the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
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

// libdecor's plugin draws the title bar of a focused window in this colour, which is in neither
// the desktop's background, its panel nor the game's scene.
constexpr uint32_t kTitleBar = 0x080706;
const char* const kPicture = "assets/images/block.png";  // preloaded: the start cannot go on without it

struct Area {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom past the last pixel
  int32_t count = 0;                                 // pixels of the colour inside
};

// Where the pixels of one colour lie (within an area): the rectangle around them.
Area areaOf(const Picture& p, uint32_t colour, std::optional<Area> within = std::nullopt) {
  const Area all = within.value_or(Area{0, 0, p.width, p.height, 0});
  Area area{p.width, p.height, 0, 0, 0};
  for (int32_t y = all.top; y < all.bottom; ++y)
    for (int32_t x = all.left; x < all.right; ++x)
      if (p.at(x, y) == colour) {
        area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
                std::max(area.bottom, y + 1), area.count + 1};
      }
  return area;
}

bool holdsAPlugin(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".so") return true;
  return false;
}

// Whether libdecor's plugins folder (LIBDECOR_PLUGIN_DIR or the system's) holds a plugin.
bool decorationPluginInstalled() {
  if (const char* named = std::getenv("LIBDECOR_PLUGIN_DIR")) return holdsAPlugin(named);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/usr/lib", error))
    if (holdsAPlugin(entry.path() / "libdecor" / "plugins-1")) return true;
  return holdsAPlugin("/usr/lib/libdecor/plugins-1");
}

class WaylandDesktopEndToEndTest : public e2e::OnNestedWeston {
protected:
  WaylandDesktopEndToEndTest() : OnNestedWeston(e2e::NestedWeston::Shell::Desktop) {}

  // The game on the compositor alone, with no X display and no video driver named.
  std::vector<std::string> environment(const std::vector<std::string>& more = {}) const {
    std::vector<std::string> out{"DISPLAY", "SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "WAYLAND_DISPLAY",
                                 "LIBDECOR_PLUGIN_DIR", "XDG_RUNTIME_DIR=" + runtimeFolder.string()};
    out.insert(out.end(), more.begin(), more.end());
    return out;
  }

  // A copy of the program and its files without the picture.
  fs::path gameWithoutThePicture(const std::string& name) const {
    const fs::path program = e2e::copyOfTheGame(storage.folder() / name);
    fs::remove(program.parent_path() / kPicture);
    return program;
  }
};

// The game's 640 x 360 window: a title bar as wide, with the scene's two speeds just below it.
bool titledSceneShows(const Picture& p) {
  const Area bar = areaOf(p, kTitleBar);
  if (bar.count < 600 * 20 || bar.right - bar.left < 600 || bar.bottom + 30 > p.height) return false;
  const int32_t width = bar.right - bar.left;
  return p.countBright(bar.left + 4, bar.bottom + 4, width / 3, 22) > 100 &&
         p.countBright(bar.right - width / 3, bar.bottom + 4, width / 3 - 4, 22) > 100;
}

TEST_F(WaylandDesktopEndToEndTest, TheWindowHasATitleBarWhoseCloseButtonEndsTheGame) {
  if (!decorationPluginInstalled())
    GTEST_SKIP() << "libdecor has no plugin here to draw title bars (scripts/install-deps.sh installs "
                    "libdecor-0-plugin-1-cairo)";
  GameProcess game(OZMIRA_GAME, storage.folder(), {"--window-width=640", "--window-height=360"}, environment());
  const std::optional<Picture> shown = waitForOutput(game, titledSceneShows, 60s);  // generous for a loaded machine
  if (shown) shown->save((GameProcess::pictureFolder() / "wayland-desktop-title-bar.png").string());
  ASSERT_TRUE(shown && titledSceneShows(*shown)) << game.errors();
  // The close button is the last of the bar's three, at its right end.
  const Area bar = areaOf(*shown, kTitleBar);
  // weston's x11 back end now and then takes a click on a fresh output as no click at all (the
  // game sees no button): the player would click again, and so does the test.
  int status = -1;
  for (int tries = 0; tries < 3 && status == -1 && game.running(); ++tries) {
    clickAt(bar.right - 16, (bar.top + bar.bottom) / 2);
    status = game.waitForExit(5s);
  }
  EXPECT_EQ(status, 0) << game.errors();
  EXPECT_TRUE(weston->alive()) << "the game ended with the compositor";
  EXPECT_EQ(game.errors().find("title bar"), std::string::npos) << game.errors();
}

// The title bar of a window at least 600 pixels wide: the first run of rows that hold 400 pixels
// of its colour or more (a dimmed scene may hold a few pixels of it too).
Area titleBarOf(const Picture& p) {
  Area bar{p.width, p.height, 0, 0, 0};
  for (int32_t y = 0; y < p.height; ++y) {
    const Area row = areaOf(p, kTitleBar, Area{0, y, p.width, y + 1, 0});
    if (row.count < 400) {  // its title and buttons take the rest of a row
      if (bar.count > 0) break;
      continue;
    }
    bar = {std::min(bar.left, row.left), std::min(bar.top, y), std::max(bar.right, row.right), y + 1,
           bar.count + row.count};
  }
  return bar;
}

// A maximized start of a 640 x 360 window fills the desktop below weston's panel, under a title
// bar as wide as the output, and plays on, in either window kind.
TEST_F(WaylandDesktopEndToEndTest, AMaximizedStartFillsTheDesktopInBothWindowKinds) {
  if (!decorationPluginInstalled())
    GTEST_SKIP() << "libdecor has no plugin here to draw title bars (scripts/install-deps.sh installs "
                    "libdecor-0-plugin-1-cairo)";
  const auto fillsTheDesktop = [](const Picture& p) {
    const Area bar = titleBarOf(p);
    return bar.left == 0 && bar.right == p.width && bar.top < 60 && bar.bottom + 30 < p.height &&
           p.countBright(0, bar.bottom + 4, p.width / 3, 50) > 100 &&            // CURRENT_SPEED
           p.countBright(p.width * 2 / 3, bar.bottom + 4, p.width / 3, 50) > 100 &&  // BEST_SPEED
           p.countLit(0, p.height - 4, p.width, 4) == 0;  // the scene's black down to the bottom
  };
  for (const char* hardware : {"true", "false"}) {
    SCOPED_TRACE(std::string("--window-hardware=") + hardware);
    GameProcess game(OZMIRA_GAME, storage.folder(),
                     {"--window-width=640", "--window-height=360", "--window-maximized=true",
                      std::string("--window-hardware=") + hardware},
                     environment());
    const std::optional<Picture> shown = waitForOutput(game, fillsTheDesktop, 60s);  // generous for a loaded machine
    const std::string picture = std::string("wayland-maximized-hardware-") + hardware + ".png";
    if (shown) shown->save((GameProcess::pictureFolder() / picture).string());
    EXPECT_TRUE(shown && fillsTheDesktop(*shown)) << game.errors();
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(game.running()) << game.errors();
    const std::optional<Picture> later = weston->grab();
    EXPECT_TRUE(later && fillsTheDesktop(*later));
    EXPECT_EQ(game.quit(), 0) << game.errors();
  }
}

// The desktop maximizes a window to its own size: the first frame, at that size, still comes as
// soon as a plain start's, in either window kind.
TEST_F(WaylandDesktopEndToEndTest, AMaximizedStartShowsAsSoonAsAPlainOne) {
  e2e::expectAMaximizedStartToShowAsSoonAsAPlainOne(storage.folder(), {"--window-width=640", "--window-height=360"},
                                                    environment());
}

// In the 640 x 360 window whose title bar is `bar`: the volume ball's centre column on the
// output, a white square standing above the slider's track (window x 120 to 320 from volume 0 to
// 1, the track's line at window y 338); -1 when it does not show.
double ballCentre(const Picture& p, const Area& bar) {
  if (bar.bottom + 336 > p.height) return -1;
  int32_t sum = 0, count = 0;
  for (int32_t x = bar.left + 112; x < std::min(bar.left + 340, p.width); ++x)  // right of the speaker
    if (p.countBright(x, bar.bottom + 332, 1, 3) == 3) sum += x, count++;
  return count ? double(sum) / count : -1;
}

// weston hands the keyboard to the title bar's own surface: the game is told it lost the focus
// (the scene dims under the pause) and the keys name none of its windows. Three volume keys
// still reach it, and the pause ends with them, in either window kind.
TEST_F(WaylandDesktopEndToEndTest, KeysReachTheGameAfterAClickOrADragOnItsTitleBar) {
  if (!decorationPluginInstalled())
    GTEST_SKIP() << "libdecor has no plugin here to draw title bars (scripts/install-deps.sh installs "
                    "libdecor-0-plugin-1-cairo)";
  struct Way {
    const char* what;
    std::function<void(const Area& bar)> take;
  };
  const Way ways[] = {
      {"click", [this](const Area& bar) { clickAt(bar.left + 100, (bar.top + bar.bottom) / 2); }},
      {"drag", [this](const Area& bar) { dragFrom(bar.left + 100, (bar.top + bar.bottom) / 2, bar.left + 40, (bar.top + bar.bottom) / 2 + 40); }},
  };
  for (const Way& way : ways)
    for (const char* hardware : {"false", "true"}) {
      SCOPED_TRACE(std::string("a ") + way.what + " on the title bar, --window-hardware=" + hardware);
      const fs::path folder = storage.folder() / (way.what + std::string("-") + hardware);
      fs::create_directories(folder);
      GameProcess game(OZMIRA_GAME, folder,
                       {"--window-width=640", "--window-height=360", std::string("--window-hardware=") + hardware},
                       environment());
      const std::optional<Picture> shown = waitForOutput(game, titledSceneShows, 60s);
      ASSERT_TRUE(shown && titledSceneShows(*shown)) << game.errors();
      way.take(titleBarOf(*shown));
      std::this_thread::sleep_for(500ms);
      const std::optional<Picture> taken = weston->grab();
      ASSERT_TRUE(taken);
      const Area bar = titleBarOf(*taken);  // where the drag left it
      ASSERT_GT(bar.count, 0);
      for (int i = 0; i < 3; ++i) {
        press("plus", bar.left + 320, bar.bottom + 100);  // the pointer over the scene, without a click
        std::this_thread::sleep_for(100ms);                // a key a frame at least, as a player types
      }
      // Against the title bar of the same picture: on a busy machine weston may still be moving
      // the window when `taken` is grabbed.
      const auto raised = [](const Picture& p) {
        const Area now = titleBarOf(p);
        return titledSceneShows(p) && std::abs(ballCentre(p, now) - (now.left + 120 + 0.8 * 200)) <= 3;
      };
      const std::optional<Picture> after = waitForOutput(game, raised, 3s);
      const std::string picture = "wayland-keys-after-a-" + std::string(way.what) + "-hardware-" + hardware + ".png";
      if (after) after->save((GameProcess::pictureFolder() / picture).string());
      const Area now = after ? titleBarOf(*after) : bar;
      EXPECT_TRUE(after && raised(*after)) << "the ball at x " << (after ? ballCentre(*after, now) : -1)
                                           << ", the title bar from x " << now.left << "\n"
                                           << game.errors();
      EXPECT_EQ(game.quit(), 0) << game.errors();
    }
}

// Where libdecor finds no plugin, the player reads why the window has no title bar, in one line
// of ours, and nothing of libdecor's own.
TEST_F(WaylandDesktopEndToEndTest, WithoutADecorationPluginOneLineSaysWhatToInstall) {
  const fs::path none = storage.folder() / "no-plugins";
  GameProcess game(OZMIRA_GAME, storage.folder(), {"--window-width=640", "--window-height=360"},
                   environment({"LIBDECOR_PLUGIN_DIR=" + none.string()}));
  const std::string line = "kiln: the window has no title bar or close button: libdecor found no plugin to draw "
                           "them (Couldn't open plugin directory: No such file or directory); install "
                           "libdecor-0-plugin-1-cairo\n";
  // The window shows its scene (the two speeds at the top of its black), no title bar above it.
  const auto sceneShows = [](const Picture& p) {
    const Area black = areaOf(p, 0x000000, Area{0, 40, p.width, p.height, 0});
    return black.count > 600 * 300 && black.bottom - black.top < 400 &&
           p.countBright(black.left + 4, black.top + 4, 200, 22) > 100;
  };
  const std::optional<Picture> shown = waitForOutput(game, sceneShows, 60s);
  ASSERT_TRUE(shown && sceneShows(*shown)) << game.errors();
  EXPECT_EQ(areaOf(*shown, kTitleBar).count, 0);
  EXPECT_NE(game.errors().find(line), std::string::npos) << game.errors();
  EXPECT_EQ(game.quit(), 0) << game.errors();
  std::istringstream lines(game.errors());
  for (std::string said; std::getline(lines, said);) EXPECT_EQ(said.rfind("kiln: ", 0), 0u) << said;
}

// The box shows and waits for the player: the game still runs 4 s after its start. Each way of
// answering it ends the game with 255, as SIGTERM while it shows does; the keys answer it after
// a drag of its title bar too, which moves it.
TEST_F(WaylandDesktopEndToEndTest, AMissingGameFileShowsTheBoxUntilItIsAnswered) {
  using e2e::BoxPlace;
  struct Answer {
    const char* what;
    std::function<void(const BoxPlace& box)> give;  // null: SIGTERM
  };
  const Answer answers[] = {
      // A key first: the first game on a fresh weston gets none of the pointer's input here. A
      // click on OK is left out: weston's x11 back end sends a box that maps where the pointer
      // rests no enter for a third of the runs or so, and the game never sees the click.
      {"Enter", [this](const BoxPlace& b) { press("Return", b.left + 10, b.top + 50); }},
      {"Escape", [this](const BoxPlace& b) { press("Escape", b.left + 10, b.top + 50); }},
      {"its title bar's close button", [this](const BoxPlace& b) { clickAt(b.right - 16, b.top + 16); }},
      {"Enter after a click on its title bar",
       [this](const BoxPlace& b) {
         clickAt(b.left + 60, b.top + 16);
         press("Return", b.left + 10, b.top + 50);
       }},
      {"Enter after a drag of its title bar",
       [this](const BoxPlace& b) {
         dragFrom(b.left + 60, b.top + 16, b.left + 20, b.top + 56);
         press("Return", b.left + 10, b.top + 90);
       }},
      {"SIGTERM", nullptr},
  };
  const fs::path program = gameWithoutThePicture("game");
  const std::string fatal = std::string("Error: Cannot load the asset \"") + kPicture + "\"";
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.what);
    const auto started = Clock::now();
    GameProcess game(program, storage.folder(), {}, environment());
    const auto shows = [](const Picture& p) { return e2e::boxOn(p).has_value(); };
    const std::optional<Picture> shown = waitForOutput(game, shows, 60s);  // generous for a loaded machine
    if (shown && (answer.give == nullptr || !shows(*shown)))
      shown->save((GameProcess::pictureFolder() / "wayland-error-box.png").string());
    ASSERT_TRUE(shown && shows(*shown)) << game.errors();
    std::this_thread::sleep_until(started + 4s);
    ASSERT_TRUE(game.running()) << "the box waits to be answered\n" << game.errors();
    int status = -1;
    if (answer.give) {
      // weston's x11 back end now and then drops a fresh output's input: a player would try
      // again, and so does the test (a box deaf to the answer stays deaf to every try).
      const BoxPlace place = *e2e::boxOn(*shown);
      for (int tries = 0; tries < 3 && game.running(); ++tries) {
        answer.give(place);
        status = game.waitForExit(5s);
      }
    } else {
      status = game.quit();
    }
    EXPECT_EQ(status, 255) << game.errors();
    const std::string errors = game.errors();
    ASSERT_NE(errors.find(fatal), std::string::npos) << errors;
    EXPECT_EQ(errors.substr(errors.find(fatal)).find('\n'), errors.size() - errors.find(fatal) - 1)
        << "nothing after the fatal line\n" << errors;
  }
}

// On the desktop the box is where weston puts it, within the output, drawn as the game draws it
// for every case, with no title bar of libdecor's (whose minimise would lose it: weston has no
// task bar to bring it back from).
TEST_F(WaylandDesktopEndToEndTest, TheErrorBoxShowsEveryLetterAndTheReasonAndOffersNoMinimise) {
  e2e::checkEachBoxOnTheOutput(
      storage.folder() / "cases", environment(),
      [this](GameProcess& game, const std::function<bool(const Picture&)>& check) {
        return waitForOutput(game, check, 60s);
      },
      e2e::NestedWeston::kWidth, e2e::NestedWeston::kHeight, "desktop",
      [this](const Picture& output, const e2e::BoxPlace& box) {
        EXPECT_EQ(areaOf(output, kTitleBar).count, 0) << "libdecor draws a title bar";
        press("Return", box.left + 10, box.top + 50);
      });
}

} // namespace
