/*
 * Runs the splash state in a complete game and steps it with chosen frame times. A shared fixture
 * builds the game, changes some global settings just before the splash is created, and keeps the
 * splash for inspection. The tests then follow the logo's parts, the fade, the jingle and the
 * layout, and check that the next state gets the changed settings back. Global state such as the
 * muted flag and the sound cache outlives a test, so it is put back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/CvxSplash.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "lumo/media/Sound.h"
#include "lumo/utils/AssetCache.h"
#include "lumo/utils/Assets.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "support/WarningRecorder.h"

namespace {

using corvexa::CvxG;
using corvexa::CvxState;
using corvexa::system::CvxSplash;

constexpr const char* kJingle = "corvexa/sounds/corvexa.ogg";

// A game of 1920 × 1080 in a 960 × 540 stage that shows the splash before its first state;
// the cameras are dark blue, steps are fixed and auto-pause is off until the splash changes them.
// The scale mode scales the cameras, not the game object, so the splash sees a scale of 1.
struct SplashRun : testing::Test {
  corvexa::test::GameHarness harness;
  int gameStarts = 0;
  std::shared_ptr<CvxSplash> splash;

  // The signal handlers must be added before the game goes on the stage, because that is when the
  // splash is created. A failed assertion here leaves only this function, not the calling test.
  void start() {
    harness.make(1920, 1080, runtime::ClassRegistry::find("corvexa.CvxState"), 1.0, 60, 60, false);
    // Filtered by type, so the state after the splash does not set these values again. If it did,
    // the check that they were restored would prove nothing.
    CvxG::signals->preStateCreate->add([](std::shared_ptr<CvxState> state) {
      if (!std::dynamic_pointer_cast<CvxSplash>(state)) return;
      CvxG::cameras->set_bgColor(0xFF102030u);
      CvxG::autoPause = false;
    });
    CvxG::signals->postGameStart->add([this] { gameStarts++; });
    harness.addToStage();
    splash = std::dynamic_pointer_cast<CvxSplash>(harness.game->_state);
    ASSERT_TRUE(splash);
  }
  // Counts drawing commands, which works as a count of parts because each shown part adds exactly
  // one.
  size_t partsDrawn() const { return splash->_gfx->_commands().size(); }
  // The flag is static, so a test that mutes the splash would silence the following ones without
  // this reset.
  ~SplashRun() override { CvxSplash::muted = false; }
};

TEST_F(SplashRun, ShowsTheFivePartsOnTimeFadesAndHandsOverWithTheSettingsRestored) {
  start();
  // The splash has replaced the handler's dark blue with black and also switched off fixed steps
  // and the keyboard.
  EXPECT_EQ(CvxG::cameras->get_bgColor(), 0xFF000000u);
  EXPECT_FALSE(CvxG::fixedTimestep);
  EXPECT_FALSE(CvxG::keys->enabled);
  EXPECT_EQ(harness.stage->getChildAt(1), splash->_sprite);
  EXPECT_EQ(harness.stage->getChildAt(2), splash->_text);
  EXPECT_EQ(splash->_text->get_text(), "Corvexa");
  EXPECT_EQ(splash->_text->get_textColor(), 0xFFFFFFu);
  EXPECT_EQ(partsDrawn(), 0u);

  // Frames 10 ms apart in real time: each part shows on the first frame at or after its time.
  const std::vector<int32_t> expectedAt = {50, 190, 340, 500, 640};
  // The caption takes the colour of the newest part, so entry n belongs to the part shown at time
  // n above.
  const std::vector<uint32_t> colours = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
  std::vector<int32_t> shownAt;
  for (int32_t ms = 10; ms <= 700; ms += 10) {
    harness.frameAt(ms);
    // Only frames that add a part go on. The check after the push then also fails if one frame
    // adds two.
    if (partsDrawn() == shownAt.size()) continue;
    shownAt.push_back(ms);
    EXPECT_EQ(partsDrawn(), shownAt.size()) << ms;
    EXPECT_EQ(splash->_text->get_textColor(), colours[shownAt.size() - 1]) << ms;
  }
  EXPECT_EQ(shownAt, expectedAt);

  for (int32_t ms = 710; ms <= 2140; ms += 10) harness.frameAt(ms);
  // The fade spans 3000 ms from the last part at 640, so 2140 is its middle. There the ease-out
  // has covered 1 - 0.5 × 0.5 = 0.75 of the way, leaving an alpha of 0.25.
  EXPECT_NEAR(splash->_sprite->get_alpha(), 0.25, 0.01);  // half way through a quadratic ease-out
  EXPECT_NEAR(splash->_text->get_alpha(), 0.25, 0.01);
  EXPECT_FALSE(CvxG::keys->enabled);

  // Stops just short of the end of the fade at 3640: the splash must still be the current state.
  for (int32_t ms = 2150; ms <= 3630; ms += 10) harness.frameAt(ms);
  EXPECT_EQ(harness.game->_state, splash);
  EXPECT_EQ(gameStarts, 0);
  // A few extra frames leave room for the state switch after the fade.
  for (int32_t ms = 3640; ms <= 3700; ms += 10) harness.frameAt(ms);
  EXPECT_NE(harness.game->_state, splash);
  EXPECT_FALSE(std::dynamic_pointer_cast<CvxSplash>(harness.game->_state));
  EXPECT_EQ(gameStarts, 1);
  EXPECT_EQ(harness.stage->get_numChildren(), 1);  // the logo and the caption are gone
  EXPECT_EQ(CvxG::cameras->get_bgColor(), 0xFF102030u);
  EXPECT_TRUE(CvxG::fixedTimestep);
  EXPECT_FALSE(CvxG::autoPause);
  EXPECT_TRUE(CvxG::keys->enabled);
}

TEST_F(SplashRun, PlaysTheJingleOnceUnlessMuted) {
  start();
  ASSERT_EQ(CvxG::sound->list->length, 1);
  auto jingle = (*CvxG::sound->list->members)[0];
  EXPECT_TRUE(jingle->get_playing());
  // Compares pointers: the jingle must be the cached sound itself, not a second decoded copy.
  EXPECT_EQ(jingle->get_sound(), lumo::utils::Assets::getSound(kJingle));
}

TEST_F(SplashRun, MutedItRunsWithoutSound) {
  // Has to be set before start, which already creates the splash and with it the jingle.
  CvxSplash::muted = true;
  testsupport::WarningRecorder warnings;
  start();
  EXPECT_EQ(CvxG::sound->list->length, 0);
  EXPECT_EQ(warnings.text(), "");
  // Of the 700 ms only 100 count, which passes the first part at 50 but not the second at 190.
  harness.frameAt(700);  // capped at a tenth of a second a frame, so one part
  EXPECT_EQ(partsDrawn(), 1u);
}

TEST_F(SplashRun, AJingleThatDidNotLoadIsNotPlayed) {
  auto decoded = lumo::utils::Assets::getSound(kJingle);
  // An empty sound takes the jingle's place in the cache. The decoded one is kept above and put
  // back at the end, since later tests share this cache.
  lumo::utils::Assets::cache().setSound(kJingle, runtime::make<lumo::media::Sound>());
  testsupport::WarningRecorder warnings;
  start();
  EXPECT_EQ(CvxG::sound->list->length, 0);
  EXPECT_EQ(warnings.text(),
            "corvexa.sound: the jingle \"corvexa/sounds/corvexa.ogg\" is missing or did not load; the splash runs silently\n");
  // The parts do not depend on the jingle: all five still appear by 700 ms.
  for (int32_t ms = 10; ms <= 700; ms += 10) harness.frameAt(ms);
  EXPECT_EQ(partsDrawn(), 5u);
  lumo::utils::Assets::cache().setSound(kJingle, decoded);
}

TEST_F(SplashRun, AResizeMovesAndScalesLogoAndCaptionAndKeepsTheParts) {
  start();
  struct Expected {
    double scale, spriteX, spriteY, textY, textWidth;
  };
  auto expectPlaced = [&](const Expected& e) {
    EXPECT_EQ(splash->_sprite->get_scaleX(), e.scale);
    EXPECT_EQ(splash->_sprite->get_scaleY(), e.scale);
    EXPECT_EQ(splash->_text->get_scaleX(), e.scale);
    EXPECT_EQ(splash->_sprite->get_x(), e.spriteX);
    EXPECT_EQ(splash->_sprite->get_y(), e.spriteY);
    EXPECT_EQ(splash->_text->get_x(), 0);
    EXPECT_EQ(splash->_text->get_y(), e.textY);
    EXPECT_EQ(splash->_text->get_width(), e.textWidth);
  };
  // The centre of the 960 × 540 stage is (480, 270): the logo sits 20 above it and the caption 60
  // below, as wide as the stage.
  expectPlaced({1, 480, 250, 330, 960});
  // By 200 ms the parts due at 50 and 190 are shown, so the resize meets a half-built logo.
  for (int32_t ms = 10; ms <= 200; ms += 10) harness.frameAt(ms);
  ASSERT_EQ(partsDrawn(), 2u);
  harness.resize(1920, 1080);
  // The same offsets from the new centre (960, 540) give 520 and 600.
  expectPlaced({1, 960, 520, 600, 1920});
  EXPECT_EQ(partsDrawn(), 2u);
  EXPECT_EQ(splash->_text->get_textColor(), 0xFFC132u);
}

} // namespace
