/*
 * Checks that a new plugin front end lists the global timer and tween managers first, appends
 * further plugins in order and refuses one whose plain class name is already listed. A refused add
 * answers with the listed plugin, or null if that is of another type. The fixture saves both
 * global managers and puts them back after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/PluginFrontEnd.h"
#include "corvexa/tweens/CvxTween.h"
#include "corvexa/tweens/CvxTweenManager.h"
#include "corvexa/util/CvxTimer.h"
#include "corvexa/util/CvxTimerManager.h"
#include "runtime/Make.h"

namespace {

using corvexa::system::frontEnds::PluginFrontEnd;
using corvexa::tweens::CvxTween;
using corvexa::util::CvxTimer;
using corvexa::util::CvxTimerManager;

// Keeps the global managers of other tests in place.
class PluginFrontEndTest : public testing::Test {
protected:
  // Members are initialised in the order declared, so this runs initStatics before the two saves
  // below read the globals.
  bool statics = (corvexa::CvxG::initStatics(), true);
  std::shared_ptr<CvxTimerManager> savedTimers = CvxTimer::globalManager;
  std::shared_ptr<corvexa::tweens::CvxTweenManager> savedTweens = CvxTween::globalManager;
  ~PluginFrontEndTest() override {
    // The tests destroy the managers the globals point to, so the earlier ones have to be put
    // back.
    CvxTimer::globalManager = savedTimers;
    CvxTween::globalManager = savedTweens;
  }
};

namespace other {
// Another class whose plain name is CvxTimerManager.
struct CvxTimerManager : corvexa::CvxBasic {};
} // namespace other

TEST_F(PluginFrontEndTest, ListsTheTimerManagerThenTheTweenManager) {
  auto plugins = runtime::make<PluginFrontEnd>();
  ASSERT_EQ(plugins->list.length(), 2);
  EXPECT_EQ(plugins->list[0], CvxTimer::globalManager);
  EXPECT_EQ(plugins->list[1], CvxTween::globalManager);
  EXPECT_FALSE(CvxTimer::globalManager->get_visible());
  EXPECT_FALSE(CvxTween::globalManager->get_visible());
  for (const auto& plugin : plugins->list) plugin->destroy();
}

TEST_F(PluginFrontEndTest, APluginWhosePlainClassNameIsListedIsNotAdded) {
  auto plugins = runtime::make<PluginFrontEnd>();
  auto second = runtime::make<CvxTimerManager>();
  EXPECT_EQ(plugins->add(second), CvxTimer::globalManager);  // refused: the caller gets the listed one
  auto namesake = runtime::make<other::CvxTimerManager>();
  EXPECT_EQ(plugins->add(namesake), nullptr);  // refused, and the listed one is no other::CvxTimerManager
  ASSERT_EQ(plugins->list.length(), 2);
  EXPECT_EQ(plugins->list[0], CvxTimer::globalManager);
  auto basic = runtime::make<corvexa::CvxBasic>();
  plugins->add(basic);
  EXPECT_EQ(plugins->list.length(), 3);
  // The refused manager is not in the list, so the loop below does not reach it.
  second->destroy();
  for (const auto& plugin : plugins->list) plugin->destroy();
}

struct TimerPlugin : corvexa::CvxBasic {};
struct TweenPlugin : corvexa::CvxBasic {};

TEST_F(PluginFrontEndTest, PluginsOfOtherClassesAreAppendedInOrder) {
  auto plugins = runtime::make<PluginFrontEnd>();
  auto timers = runtime::make<TimerPlugin>();
  auto tweens = runtime::make<TweenPlugin>();
  EXPECT_EQ(plugins->add(timers), timers);
  EXPECT_EQ(plugins->add(tweens), tweens);
  auto again = runtime::make<TimerPlugin>();
  EXPECT_EQ(plugins->add(again), timers);  // not listed: the caller learns which one is in use
  ASSERT_EQ(plugins->list.length(), 4);
  EXPECT_EQ(plugins->list[2], timers);
  EXPECT_EQ(plugins->list[3], tweens);
  // A null of a listed class answers null, not the listed plugin, and adds nothing.
  EXPECT_EQ(plugins->add(std::shared_ptr<TimerPlugin>()), nullptr);
  EXPECT_EQ(plugins->list.length(), 4);
  CvxTimer::globalManager->destroy();
  CvxTween::globalManager->destroy();
}

} // namespace
