// The game paused for a lost focus and then shrunk to half size, as a tiling desktop shrinks it
// when another window opens: in both window kinds the last picture shows at the new size, where
// a fresh draw would put it, under the focus-lost overlay, and play goes on at that size once the
// focus is back. Pictures of each moment go to e2e-pictures/ in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "e2e/GameProcess.h"
#include "platform/support/TemporaryStorage.h"

namespace {

using namespace std::chrono_literals;
using e2e::GameProcess;
using e2e::Picture;

// Window pixels of the 960 x 540 window, half the scene's.
bool textsShow(const Picture& p) { return p.countBright(10, 10, 240, 25) > 150 && p.countBright(740, 10, 210, 25) > 150; }

// Window pixels of the 480 x 270 window, a quarter of the scene's. The overlay halves the scene's
// light, so its white texts are grey under it.
bool textsShowAtHalfSize(const Picture& p, int32_t level) {
  return p.width == 480 && p.height == 270 && p.countBright(5, 5, 120, 13, level) > 60  // CURRENT_SPEED: 0
         && p.countBright(370, 5, 105, 13, level) > 60                                  // BEST_SPEED: 0
         && p.countBright(5, 240, 60, 25, level) > 100;                                 // CREDITS
}
// The overlay's play symbol in the middle of the window, paler than anything the scene shows under
// its backdrop.
bool playSymbolShows(const Picture& p) { return p.countBright(200, 120, 30, 30, 160) > 800; }
bool pausedAtHalfSize(const Picture& p) { return playSymbolShows(p) && textsShowAtHalfSize(p, 100); }
bool playingAtHalfSize(const Picture& p) { return !playSymbolShows(p) && textsShowAtHalfSize(p, 200); }

class PausedResizeEndToEndTest : public testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    e2e::X11Window screen;
    if (!screen.connected()) GTEST_SKIP() << "no X display";
    // One would keep the focus and the size to itself; the test moves both by hand.
    if (screen.windowManagerRuns()) GTEST_SKIP() << "a window manager decides the focus and the size here";
  }
  std::string picture(const std::string& moment) const {
    return (GameProcess::pictureFolder() / ((GetParam() ? "gl-" : "software-") + moment + ".png")).string();
  }
  test_support::TemporaryStorage storage;
};

TEST_P(PausedResizeEndToEndTest, AResizeWhilePausedShowsTheLastSceneAtTheNewSize) {
  GameProcess game(storage.folder(), {GetParam() ? "--window-hardware=true" : "--window-hardware=false"});
  ASSERT_TRUE(game.waitForWindow()) << game.errors();
  game.focus();
  auto shown = game.waitForPicture(textsShow, 15s);
  ASSERT_TRUE(shown && textsShow(*shown)) << game.errors();

  game.focusElsewhere();
  // The play symbol, at the window's middle.
  auto pausedAtFullSize = [](const Picture& p) { return p.countBright(400, 240, 60, 60, 160) > 3000; };
  auto paused = game.waitForPicture(pausedAtFullSize, 5s);
  if (paused) paused->save(picture("paused"));
  ASSERT_TRUE(paused && pausedAtFullSize(*paused)) << "no play symbol: " << game.errors();

  game.resizeTo(480, 270);
  auto resized = game.waitForPicture(pausedAtHalfSize, 5s);
  if (resized) resized->save(picture("paused-at-half-size"));
  EXPECT_TRUE(resized && pausedAtHalfSize(*resized));

  game.focus();
  auto playing = game.waitForPicture(playingAtHalfSize, 5s);
  if (playing) playing->save(picture("playing-at-half-size"));
  EXPECT_TRUE(playing && playingAtHalfSize(*playing));
  EXPECT_EQ(game.quit(), 0) << game.errors();
}

INSTANTIATE_TEST_SUITE_P(BothWindowKinds, PausedResizeEndToEndTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& kind) { return kind.param ? "OpenGL" : "Software"; });

} // namespace
