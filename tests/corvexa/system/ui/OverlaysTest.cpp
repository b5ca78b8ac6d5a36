/*
 * Checks the two overlays that lie above the game, the screen shown on lost focus and the volume
 * tray, as well as the drawn logo. Shapes are verified through the recorded commands of a Graphics
 * object, without rendering. The tray tests share a fixture that starts a full game and drive the
 * tray by calling show and then update with steps of 16 ms, so its stay and slide can be counted
 * exactly. The last test also follows the save file that a finished slide writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/CvxAssets.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/system/ui/CvxFocusLostScreen.h"
#include "corvexa/system/ui/CvxSoundTray.h"
#include "lumo/display/Graphics.h"
#include "lumo/display/Sprite.h"
#include "lumo/text/TextField.h"
#include "lumo/text/TextFormat.h"
#include "lumo/text/TextFormatAlign.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::test::GameHarness;

// Both accesses throw on a mismatch, for a missing command as for one that is no path fill, so a
// changed drawing order fails the test instead of comparing wrong data.
std::vector<double> polygonPoints(const lumo::display::Graphics& graphics, size_t command) {
  return std::get<render::PathFill>(graphics._commands().at(command).data).points;
}

TEST(CvxFocusLostScreen, DrawsABackdropAndAPlaySymbolForTheStageSize) {
  struct Case {
    int32_t width, height;
    std::vector<double> triangle;
  };
  // The triangle reaches a third of the smaller half from the centre. For 1920 x 200 the halves
  // are 960 and 100, a third of 100 is 33, so x runs from 927 to 993 and y from 67 to 133. At 5 x
  // 40 a third of 2 is 0, and the three corners coincide.
  const Case cases[] = {
      {960, 540, {390, 180, 570, 270, 390, 360}},
      {961, 541, {390, 180, 570, 270, 390, 360}},   // halves truncate
      {1920, 200, {927, 67, 993, 100, 927, 133}},   // the smaller half decides
      {5, 40, {2, 20, 2, 20, 2, 20}},              // under 6 pixels: no triangle to see
  };
  for (const Case& c : cases) {
    GameHarness harness(c.width, c.height);
    harness.make(1920, 1080);
    auto screen = runtime::make<corvexa::system::ui::CvxFocusLostScreen>();
    EXPECT_FALSE(screen->get_visible());
    const lumo::display::Graphics& graphics = *screen->get_graphics();
    ASSERT_EQ(graphics._commands().size(), 2u);
    EXPECT_EQ(polygonPoints(graphics, 0), (std::vector<double>{0, 0, double(c.width), 0, double(c.width),
                                                               double(c.height), 0, double(c.height)}));
    std::vector<double> triangle = polygonPoints(graphics, 1);
    // Keeps the three corners as x and y pairs and drops whatever points may follow them in the
    // path.
    triangle.resize(6);
    EXPECT_EQ(triangle, c.triangle);
    screen->draw();  // again: cleared first, nothing piles up
    EXPECT_EQ(graphics._commands().size(), 2u);
    ASSERT_EQ(screen->get_numChildren(), 1);  // the logo, small and faded at the top left
    auto logo = screen->getChildAt(0);
    EXPECT_EQ(logo->get_x(), 5);
    EXPECT_EQ(logo->get_alpha(), 0.35);
    EXPECT_EQ(logo->get_width(), 20);
  }
}

TEST(CvxFocusLostScreen, ALetterboxedGameStillHasTheOverlayFromTheWindowsEdge) {
  GameHarness harness(960, 540);
  harness.make(1920, 1080);
  auto screen = runtime::make<corvexa::system::ui::CvxFocusLostScreen>();
  // The offset is set by hand to stand for a margin of 40 on the left. The screen moves by -40 to
  // cancel it, and the backdrop keeps the full stage size of 960 x 540.
  CvxG::scaleMode->offset->set(40, 0);
  screen->draw();
  EXPECT_EQ(screen->get_x(), -40);
  EXPECT_EQ(screen->get_y(), 0);
  EXPECT_EQ(polygonPoints(*screen->get_graphics(), 0), (std::vector<double>{0, 0, 960, 0, 960, 540, 0, 540}));
}

TEST(CvxAssets, TheLogoFillsItsHundredUnitGrid) {
  auto sprite = runtime::make<lumo::display::Sprite>();
  corvexa::system::CvxAssets::drawLogo(*sprite->get_graphics());
  EXPECT_EQ(sprite->get_graphics()->_commands().size(), 5u);
  EXPECT_EQ(sprite->get_width(), 100);
  EXPECT_EQ(sprite->get_height(), 100);
  // drawLogo leaves clearing to its caller: a second call adds another five commands to the first
  // five.
  corvexa::system::CvxAssets::drawLogo(*sprite->get_graphics());
  EXPECT_EQ(sprite->get_graphics()->_commands().size(), 10u);  // appended, not cleared
  EXPECT_EQ(corvexa::system::CvxAssets::FONT_DEFAULT, "Pocket Pixel Small");
  EXPECT_EQ(corvexa::system::CvxAssets::FONT_DEBUGGER, "Roundsans");
}

// The tray comes into being when the game starts, so it is fetched after start and not in an
// initialiser.
struct CvxSoundTrayTest : testing::Test {
  GameHarness harness;
  std::shared_ptr<corvexa::system::ui::CvxSoundTray> tray;
  CvxSoundTrayTest() {
    harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
    tray = harness.game->soundTray;
  }
  std::vector<double> barAlphas() const {
    std::vector<double> alphas;
    // Children 0 and 1 are the background and the caption, so the bars begin at index 2.
    for (int32_t i = 2; i < tray->get_numChildren(); i++) alphas.push_back(tray->getChildAt(i)->get_alpha());
    return alphas;
  }
};

TEST_F(CvxSoundTrayTest, StartsHiddenAboveTheTopEdgeAndCentred) {
  EXPECT_FALSE(tray->active);
  EXPECT_FALSE(tray->get_visible());
  EXPECT_EQ(tray->get_scaleX(), 2);
  EXPECT_EQ(tray->get_y(), -tray->get_height());
  // The tray is 80 units wide and drawn at scale 2, which makes the 160 pixels in the sum.
  EXPECT_EQ(tray->get_x(), 400);  // 0.5 * (960 - 160)
  EXPECT_EQ(tray->get_numChildren(), 12);  // background, caption and ten bars
  auto caption = std::dynamic_pointer_cast<lumo::text::TextField>(tray->getChildAt(1));
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->get_text(), "VOLUME");
  EXPECT_EQ(caption->get_y(), 16);
  EXPECT_EQ(caption->get_width(), 80);
  EXPECT_EQ(caption->get_height(), 30);
  auto format = caption->get_defaultTextFormat();
  EXPECT_EQ(format->font, corvexa::system::CvxAssets::FONT_DEFAULT);
  EXPECT_EQ(format->size, 10);
  EXPECT_EQ(format->color, 0xFFFFFFu);
  EXPECT_EQ(format->align, lumo::text::TextFormatAlign::CENTER);
}

TEST_F(CvxSoundTrayTest, ShowLightsOneBarPerTenthOfTheVolume) {
  struct Case {
    double volume;
    bool muted;
    int lit;
  };
  // The volume is counted in tenths and rounded: 0.05 gives 0.5 and lights one bar, 0.04 gives 0.4
  // and lights none. While muted no bar is lit, whatever the stored volume.
  const Case cases[] = {{1, false, 10}, {0.5, false, 5}, {0.05, false, 1}, {0.04, false, 0}, {1, true, 0}};
  for (const Case& c : cases) {
    CvxG::sound->set_volume(c.volume);
    CvxG::sound->muted = c.muted;
    tray->show(true);
    std::vector<double> expected(10, 0.5);
    for (int i = 0; i < c.lit; i++) expected[i] = 1;
    EXPECT_EQ(barAlphas(), expected) << c.volume;
    EXPECT_TRUE(tray->active);
    EXPECT_TRUE(tray->get_visible());
    EXPECT_EQ(tray->get_y(), 0);
  }
}

TEST_F(CvxSoundTrayTest, StaysOneSecondThenSlidesUpAtTwiceTheGameHeightAndHides) {
  tray->show(true);
  // 62 updates come to 992 ms and the 63rd to 1008 ms, so the stay ends inside the last one and
  // the slide begins with the next.
  for (int i = 0; i < 63; i++) tray->update(16);
  EXPECT_EQ(tray->get_y(), 0);  // the 63rd call used up the second
  tray->update(16);
  EXPECT_DOUBLE_EQ(tray->get_y(), -0.016 * 1080 * 2);
  EXPECT_EQ(tray->get_height(), 92);  // the caption's box reaches 46 units down
  tray->update(16);
  EXPECT_TRUE(tray->active);
  // Each slide step moves 34.56 pixels. After two the tray stands at -69.12 and part of its 92
  // pixels still shows; the third brings it to -103.68, past its height, and it hides.
  tray->update(16);
  EXPECT_FALSE(tray->active);
  EXPECT_FALSE(tray->get_visible());
}

TEST_F(CvxSoundTrayTest, ShowingAgainRestartsTheStayAtTheTop) {
  tray->show(true);
  // One update more than the stay needs, so the tray is already sliding when it is shown again.
  for (int i = 0; i < 64; i++) tray->update(16);
  EXPECT_LT(tray->get_y(), 0);
  tray->show(true);
  EXPECT_EQ(tray->get_y(), 0);
  // A leftover of the old slide would move the tray in this update, so it must be counting a new
  // stay.
  tray->update(16);
  EXPECT_EQ(tray->get_y(), 0);
}

} // namespace

namespace {

TEST_F(CvxSoundTrayTest, EachSlideOutSavesOnceAndAResizeCentresItAgain) {
  const auto file = harness.storage.folder() / "corvexa.sol";
  int writes = 0;  // updates after which the file is there again
  for (int round = 0; round < 2; round++) {  // the second time nothing changed, and it is written all the same
    tray->show(true);
    // 63 updates for the stay and 3 for the slide make 66, so 70 is enough, and the bound ends the
    // loop even if the tray never hides.
    for (int i = 0; i < 70 && tray->active; i++) {
      // The file is deleted before each update, so finding it afterwards means that this very
      // update wrote it. Two rounds with one write each give the 2 expected below.
      std::filesystem::remove(file);
      tray->update(16);
      if (std::filesystem::exists(file)) writes++;
    }
    EXPECT_FALSE(tray->active);
  }
  EXPECT_EQ(writes, 2);
  harness.resize(1280, 720);
  EXPECT_EQ(tray->get_x(), 560);  // 0.5 * (1280 - 160)
}

} // namespace
