/*
 * Checks the engine's shared static state on its own, with no game made. The first test sets the
 * statics up, puts them back to their first values and reads them, telling the members that exist
 * at once from those that stay null. The second looks up the state classes by their registered
 * names and compares them with the class values of the C++ types.
 */
#include <gtest/gtest.h>

#include "corvexa/CvxG.h"
#include "corvexa/CvxState.h"
#include "corvexa/CvxSubState.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/system/CvxVersion.h"
#include "corvexa/system/frontEnds/DebuggerFrontEnd.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/util/CvxSave.h"
#include "runtime/ClassRegistry.h"

namespace {

using corvexa::CvxG;

// The statics outlive a single test, so they are reset before being read; otherwise values changed
// by an earlier test in the same process could show up here.
TEST(CvxG, StaticInitialisationGivesTheFirstValues) {
  CvxG::initStatics();
  CvxG::resetStatics();
  EXPECT_TRUE(CvxG::autoPause);
  EXPECT_TRUE(CvxG::fixedTimestep);
  EXPECT_EQ(CvxG::timeScale, 1.0);
  EXPECT_EQ(CvxG::worldDivisions, 6);
  EXPECT_EQ(CvxG::VERSION->toString(), "Corvexa 4.9.0");
  EXPECT_EQ(CvxG::elapsed, 0);
  EXPECT_EQ(CvxG::maxElapsed, 0.1);
  ASSERT_TRUE(CvxG::worldBounds);
  EXPECT_EQ(CvxG::worldBounds->width, 0);
  EXPECT_FALSE(CvxG::worldBounds->_inPool);
  ASSERT_TRUE(CvxG::save);
  EXPECT_EQ(CvxG::save->data, nullptr);  // unbound until init
  EXPECT_TRUE(CvxG::swipes && CvxG::swipes->empty());
  EXPECT_TRUE(CvxG::inputs && CvxG::inputs->list.empty());
  ASSERT_TRUE(CvxG::debugger);
  EXPECT_FALSE(CvxG::debugger->visible);
  EXPECT_TRUE(CvxG::debugger->visibilityChanged);
  EXPECT_TRUE(CvxG::signals);
  // What init makes is not there yet.
  EXPECT_EQ(CvxG::game, nullptr);
  EXPECT_EQ(CvxG::vcr, nullptr);
  EXPECT_EQ(CvxG::plugins, nullptr);
  EXPECT_EQ(CvxG::sound, nullptr);
  EXPECT_EQ(CvxG::keys, nullptr);
  EXPECT_EQ(CvxG::get_mouse(), nullptr);
  EXPECT_FALSE(CvxG::renderMethod.has_value());
  // Both flags are off until a game is made, so at this point neither rendering path counts as
  // chosen.
  EXPECT_FALSE(CvxG::renderBlit || CvxG::renderTile);
  EXPECT_EQ(CvxG::get_updateFramerate(), 0);
  EXPECT_EQ(CvxG::get_drawFramerate(), 0);
  EXPECT_EQ(CvxG::initialZoom, 0);
}

TEST(CvxG, StartUpRegistersTheStateClassesUnderTheirDottedNames) {
  CvxG::initStatics();
  runtime::ClassValue state = runtime::ClassRegistry::find("corvexa.CvxState");
  runtime::ClassValue subState = runtime::ClassRegistry::find("corvexa.CvxSubState");
  ASSERT_TRUE(state && subState);
  EXPECT_EQ(state, runtime::ClassRegistry::of<corvexa::CvxState>());
  EXPECT_TRUE(subState->isSubclassOf(state));
  // Creating an object through the looked-up class value shows that the entry can build the real
  // type, not only name it.
  EXPECT_TRUE(std::dynamic_pointer_cast<corvexa::CvxSubState>(subState->create()));
}

} // namespace
