/*
 * Runs the play scene for four seconds of fake time with the debugger's tool window on top, then
 * draws the whole display tree into a picture file. One pixel of the window's body is checked, and
 * the picture is there for a person to look at. The debugger, tooltip container and display root
 * are reached through statics, so the test undoes its changes at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "corvexa/CvxG.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/debug/CvxDebugger.h"
#include "corvexa/system/debug/Tooltip.h"
#include "corvexa/system/debug/interaction/Interaction.h"
#include "corvexa/system/frontEnds/DebuggerFrontEnd.h"
#include "game/PlayState.h"
#include "game/support/GameFiles.h"
#include "kiln/utils/Assets.h"
#include "lumo/Lib.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/MovieClip.h"
#include "lumo/text/EmbeddedFonts.h"
#include "lumo/text/Font.h"
#include "platform/support/ReferenceImages.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace {

using corvexa::system::debug::CvxDebugger;
using corvexa::system::debug::interaction::Interaction;

// The play scene with the "Tools" window over it, drawn into a picture for a look.
TEST(ToolsOverPlay, TheToolsWindowShowsOverTheRunningPlayScene) {
  game_test::gameFiles();
  corvexa::test::GameHarness harness;
  harness.start(1920, 1080, game::registerGameClasses(), 1.0, 50, 50, true);
  lumo::text::registerEmbeddedFontClasses();
  // Registered before the debugger and its window are made, so that the font is there for their
  // text.
  lumo::text::Font::registerFont(runtime::ClassRegistry::find("__ASSET__LUMO__corvexa_fonts_roundsans_ttf"));
  ASSERT_TRUE(std::dynamic_pointer_cast<game::PlayState>(harness.game->_state));

  auto debugger = runtime::make<CvxDebugger>();
  lumo::Lib::current->addChild(debugger);
  corvexa::system::debug::Tooltip::setContainer(debugger);
  auto tools = runtime::make<Interaction>(debugger);
  debugger->addChild(tools);
  corvexa::CvxG::debugger->visible = true;
  // The first block is launched after three seconds, so by four seconds it is crossing the scene.
  for (int32_t ms = 20; ms <= 4000; ms += 20) harness.frameAt(ms);  // a block is on its way
  tools->setActiveTool(tools->get_tools()->get(0));

  const auto& stage = *harness.stage;
  auto picture = runtime::make<lumo::display::BitmapData>(stage.get_stageWidth(), stage.get_stageHeight(), false, 0xFF000000);
  picture->draw(std::static_pointer_cast<lumo::display::DisplayObject>(lumo::Lib::current));
  const std::string path = kiln::utils::Assets::resolvePath("tools-over-play.png");
  support::writePng(path, *picture);
  std::printf("the Tools window over the play scene: %s\n", path.c_str());
  // The window's body (0xDD5F5F5F over the scene) lies at stage (2…62, 115…160).
  const uint32_t body = picture->getPixel32(40, 150);
  // The alpha 0xDD is about 0.87, so the red part is 0.87 × 95 = 82 plus at most 34 from the scene
  // behind. That range, 82 to 116, lies within the tolerance of 32 around 95.
  EXPECT_NEAR(double((body >> 16) & 0xFF), 0x5F, 0x20);
  corvexa::CvxG::debugger->visible = false;
  corvexa::system::debug::Tooltip::setContainer(nullptr);
  tools->destroy();
  lumo::Lib::current->removeChild(debugger);
}

} // namespace
