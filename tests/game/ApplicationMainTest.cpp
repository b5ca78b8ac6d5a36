/*
 * Checks how the program is set up: first the table of window attributes, then two real starts in
 * which command-line arguments, a configuration and the game's own settings compete. A start sets
 * the process-wide arguments, calls setUp and ticks the application by hand until the game object
 * exists. Both starts run on the statics of CvxG and System, so each clears them around its run,
 * and both are skipped without a DISPLAY.
 */
#include "game/ApplicationMain.h"

#include <gtest/gtest.h>

#include <chrono>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "game/DocumentClass.h"
#include "game/PlayState.h"
#include "game/support/GameFiles.h"
#include "kiln/app/WindowAttributes.h"
#include "kiln/system/System.h"
#include "lumo/Lib.h"
#include "lumo/display/Application.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Preloader.h"
#include "lumo/display/Stage.h"
#include "support/WarningRecorder.h"

namespace {

using game::ApplicationMain;
using kiln::system::System;
using runtime::Dyn;

TEST(ApplicationMainTest, TheWindowAttributesAreTheGamesTable) {
  const Dyn a = ApplicationMain::windowAttributes();
  const Dyn c = a.field("context");
  EXPECT_TRUE(a.field("resizable").asBool());
  EXPECT_FALSE(a.field("allowHighDPI").asBool());
  EXPECT_EQ(a.field("width").asInt(), 960);
  EXPECT_EQ(a.field("height").asInt(), 540);
  EXPECT_EQ(a.field("title").asString(), "Ozmira");
  EXPECT_EQ(a.field("frameRate").asInt(), 60);
  for (const char* off : {"fullscreen", "maximized", "alwaysOnTop", "borderless", "minimized", "hidden"})
    EXPECT_FALSE(a.field(off).asBool()) << off;
  // These fields hold null rather than 0, so "not given" can be told from a real position such as
  // x = 0.
  for (const char* none : {"x", "y", "element"}) EXPECT_TRUE(a.field(none).isNull()) << none;
  EXPECT_EQ(a.field("parameters").type(), Dyn::Type::Record);
  EXPECT_TRUE(c.field("stencil").asBool());
  EXPECT_TRUE(c.field("depth").asBool());
  EXPECT_EQ(c.field("colorDepth").asInt(), 32);
  EXPECT_EQ(c.field("background").asInt(), 0);
  EXPECT_FALSE(c.field("vsync").asBool());
  EXPECT_EQ(c.field("antialiasing").asInt(), 0);
  EXPECT_TRUE(c.field("type").isNull());
  EXPECT_TRUE(c.field("hardware").asBool());
}

// With a window: the game object appears only once the preloader's display has finished, and
// the command line beats the configuration.
TEST(ApplicationMainTest, TheGameStartsOnlyAfterLoadingAndTheCommandLineWins) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  game_test::gameFiles();
  game::registerGameClasses();
  // A failed ASSERT returns at once and skips the reset at the end of a test, so the statics are
  // cleared here as well.
  corvexa::CvxG::resetStatics();
  System::setArguments({"--window-width=800", "--window-hidden=true"});
  Dyn config = Dyn::record();
  // The configuration asks for 1000 and the arguments for 800, so the two sources disagree on the
  // width. No argument names vsync, which shows that the rest of the record still gets through.
  config.setField("width", 1000);
  config.setField("vsync", true);
  {
    auto setup = ApplicationMain::setUp(config);
    // Emptied as soon as setUp has returned, so that a failed assertion further down cannot leave
    // these arguments to a later test.
    System::setArguments(std::vector<std::string>{});
    auto& app = *setup.application;
    EXPECT_EQ(app.window->get_width(), 800);
    EXPECT_TRUE(app.window->attributes.field("context").field("vsync").asBool());
    EXPECT_EQ(app.meta.get("company"), "Nuvrel");
    EXPECT_EQ(app.meta.get("file"), "Ozmira");
    // The deadline turns a load that never ends into a failed assertion instead of a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool sawLoadingWithoutGame = false;
    while (!setup.preloader->get_complete() && std::chrono::steady_clock::now() < end) {
      // Looked at before the tick, so the moment right after setUp counts too.
      if (!corvexa::CvxG::game) sawLoadingWithoutGame = true;
      app.tick();
    }
    EXPECT_TRUE(sawLoadingWithoutGame);
    ASSERT_TRUE(setup.preloader->get_complete());
    ASSERT_TRUE(corvexa::CvxG::game);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::PlayState>(corvexa::CvxG::game->_state));
    EXPECT_TRUE(std::dynamic_pointer_cast<game::DocumentClass>(lumo::Lib::current->getChildAt(lumo::Lib::current->get_numChildren() - 1)));
  }
  // The application's setup is destroyed at the brace above, before the statics are reset.
  corvexa::CvxG::resetStatics();
}

// What the player asked of the window that the game's start would otherwise decide: full screen
// stays (the game starts windowed only when the window is), and a frame rate is the game's own,
// the one given reported in one line.
TEST(ApplicationMainTest, AFullScreenWindowStaysSoAndAGivenFrameRateIsReported) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  game_test::gameFiles();
  game::registerGameClasses();
  corvexa::CvxG::resetStatics();
  System::setArguments(
      {"--window-hardware=true", "--window-fullscreen=true", "--window-frameRate=30", "--window-hidden=true"});
  // Made before setUp so that it catches what the start prints, and outside the block so that it
  // can still be read after the setup is gone.
  testsupport::WarningRecorder warnings;
  {
    auto setup = ApplicationMain::setUp(nullptr);
    System::setArguments(std::vector<std::string>{});
    auto& app = *setup.application;
    EXPECT_EQ(app.window->frameRate, 60);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!corvexa::CvxG::game && std::chrono::steady_clock::now() < end) app.tick();
    ASSERT_TRUE(corvexa::CvxG::game);
    EXPECT_TRUE(app.window->get_fullscreen());
    EXPECT_EQ(app.stage()->get_displayState(), lumo::display::StageDisplayState::FULL_SCREEN);
    EXPECT_EQ(app.stage()->get_frameRate(), 60);
  }
  // The whole text is compared, so a second report of the frame rate, or a warning about another
  // argument, fails the test too.
  EXPECT_EQ(warnings.text(), "kiln: ignoring \"--window-frameRate=30\": the game sets the frame rate to its draw rate (60)\n");
  corvexa::CvxG::resetStatics();
}

} // namespace
