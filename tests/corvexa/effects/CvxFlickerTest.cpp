/*
 * Checks when a flickering object is toggled, how a flicker ends and how effect objects are
 * reused. The fixture replaces the global timer manager with its own, and steps() advances it by a
 * chosen time while counting the steps, so progress callbacks can be recorded by step number.
 * Effects are looked up by their object, and a finished or stopped one goes back to a pool that
 * the next flicker draws from. The tests cover normal ends, forced restarts, explicit stops, zero
 * intervals, restarts from inside callbacks and a state switch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxObject.h"
#include "corvexa/effects/CvxFlicker.h"
#include "corvexa/support/EngineStatics.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/util/CvxTimer.h"
#include "corvexa/util/CvxTimerManager.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::CvxObject;
using corvexa::effects::CvxFlicker;
using corvexa::util::CvxTimer;
using corvexa::util::CvxTimerManager;
using runtime::make;

constexpr double kStep = 1.0 / 60;

// Flickers run on a timer manager of their own, stepped by hand.
class CvxFlickerTest : public testing_support::EngineStatics {
protected:
  // The initialisers of this and the next member save the globals before the constructor body
  // swaps the manager.
  std::shared_ptr<CvxTimerManager> savedManager = CvxTimer::globalManager;
  double savedElapsed = CvxG::elapsed;
  std::shared_ptr<CvxTimerManager> manager = make<CvxTimerManager>();
  std::shared_ptr<CvxObject> object = make<CvxObject>();
  int step = 0;
  std::vector<int> toggles;  // steps in which the progress callback ran
  int completions = 0;

  CvxFlickerTest() { CvxTimer::globalManager = manager; }
  // The flicker is stopped while its manager still exists. The saved globals go back last, so
  // later tests find them unchanged.
  ~CvxFlickerTest() override {
    CvxFlicker::stopFlickering(object);
    manager->destroy();
    CvxTimer::globalManager = savedManager;
    CvxG::elapsed = savedElapsed;
  }

  CvxFlicker::Callback progress() {
    return [this](const CvxFlicker::Ptr&) { toggles.push_back(step); };
  }
  CvxFlicker::Callback completion() {
    return [this](const CvxFlicker::Ptr&) { completions++; };
  }
  // Only the manager receives the elapsed time. CvxG::elapsed stays as it is, so tests with a zero
  // interval set it themselves.
  void steps(int count, double elapsed = kStep) {
    for (int i = 0; i < count; i++) {
      step++;
      manager->update(elapsed);
    }
  }
};

// An interval of 0.04 is 2.4 steps, so toggles due at 2.4, 4.8 and 7.2 run in steps 3, 5 and 8.
// The fifth and the twenty-fifth fall due at exactly 12 and 60 by arithmetic but run one step
// later, in 13 and 61. A duration of 1 holds 25 intervals, hence 25 toggles.
TEST_F(CvxFlickerTest, TheDefaultFlickerAtSixtyStepsASecond) {
  auto effect = CvxFlicker::flicker(object, 1, 0.04, true, true, completion(), progress());
  EXPECT_TRUE(object->get_visible());  // the first toggle waits for the first interval
  std::vector<bool> visibility;
  while (step < 70) {
    steps(1);
    // Takes the visibility only in steps that toggled, so entry n belongs to toggle n + 1.
    if (!toggles.empty() && toggles.back() == step) visibility.push_back(object->get_visible());
  }
  ASSERT_EQ(toggles.size(), 25u);
  EXPECT_EQ(std::vector<int>(toggles.begin(), toggles.begin() + 8), (std::vector<int>{3, 5, 8, 10, 13, 15, 17, 20}));
  EXPECT_EQ(toggles[23], 58);
  EXPECT_EQ(toggles[24], 61);
  EXPECT_FALSE(visibility[0]);  // hidden after odd toggles, shown after even ones
  EXPECT_TRUE(visibility[1]);
  // Toggle 25 is an odd one and would leave the object hidden; the end visibility of true decides
  // instead.
  EXPECT_TRUE(object->get_visible());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(CvxFlicker::isFlickering(object));
  EXPECT_EQ(effect->object, nullptr);  // back in the pool
  EXPECT_EQ(CvxFlicker::flicker(object), effect);  // and handed out first
}

// The second call for the same object passes false for force, so it returns the running effect and
// ignores its own duration, interval and callback.
TEST_F(CvxFlickerTest, OneEffectPerObjectAndARunningOneCanBeKept) {
  auto other = make<CvxObject>();
  auto mine = CvxFlicker::flicker(object);
  auto theirs = CvxFlicker::flicker(other);
  EXPECT_NE(mine, theirs);
  EXPECT_TRUE(CvxFlicker::isFlickering(other));
  auto kept = CvxFlicker::flicker(object, 5, 0.5, false, false, completion());
  EXPECT_EQ(kept, mine);
  EXPECT_EQ(kept->duration, 1);
  EXPECT_EQ(kept->interval, 0.04);
  EXPECT_FALSE(kept->completionCallback);
  // The fixture's destructor stops only the flicker of its own object, so this one has to be ended
  // here.
  CvxFlicker::stopFlickering(other);
}

TEST_F(CvxFlickerTest, AForcedRestartShowsTheObjectAndReusesTheEffect) {
  auto first = CvxFlicker::flicker(object);
  steps(3);
  EXPECT_FALSE(object->get_visible());
  // The effect object is reused and gets a new timer, so the old timer must be held separately to
  // see that it was finished.
  auto firstTimer = first->timer;
  auto second = CvxFlicker::flicker(object, 1, 0.04, true, true, nullptr, progress());
  EXPECT_EQ(second, first);  // back to the pool and out again at once
  EXPECT_NE(second->timer, firstTimer);
  EXPECT_TRUE(firstTimer->finished);
  EXPECT_TRUE(object->get_visible());
  // The restart came after step 3, and its first toggle needs three steps of its own, which makes
  // step 6.
  steps(3);
  EXPECT_EQ(toggles, (std::vector<int>{6}));  // the new run counts from its own start
}

// The end visibility is false here, yet an explicit stop shows the object: that setting applies
// when a flicker runs out, not when it is stopped.
TEST_F(CvxFlickerTest, StoppingLeavesTheObjectVisibleAndCallsNothing) {
  CvxFlicker::flicker(object, 1, 0.04, false, true, completion());
  steps(3);
  CvxFlicker::stopFlickering(object);
  EXPECT_TRUE(object->get_visible());
  EXPECT_FALSE(CvxFlicker::isFlickering(object));
  EXPECT_TRUE(manager->_timers->empty());
  steps(10);
  EXPECT_EQ(completions, 0);
  CvxFlicker::stopFlickering(object);  // not flickering: nothing happens
}

// A duration of 0.2 is 12 sixtieths, so 20 steps are enough to run past the end.
TEST_F(CvxFlickerTest, EndVisibilityFalseEndsHidden) {
  CvxFlicker::flicker(object, 0.2, 0.04, false, true, completion());
  steps(20);
  EXPECT_FALSE(object->get_visible());
  EXPECT_EQ(completions, 1);
}

// The duration is half an interval, but one toggle still runs, at 2.4 steps and so in step 3. It
// would hide the object; the end visibility shows it again.
TEST_F(CvxFlickerTest, AFlickerShorterThanItsIntervalStillEnds) {
  CvxFlicker::flicker(object, 0.02, 0.04, true, true, completion(), progress());
  steps(10);
  EXPECT_EQ(toggles, (std::vector<int>{3}));
  EXPECT_TRUE(object->get_visible());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(CvxFlicker::isFlickering(object));
}

// The interval becomes 1/60, so a duration of 1 gives 60 toggles, one a step.
TEST_F(CvxFlickerTest, AnIntervalOfZeroTakesTheStepsElapsedTime) {
  CvxG::elapsed = kStep;
  CvxFlicker::flicker(object, 1, 0, true, true, completion(), progress());
  steps(70);
  EXPECT_EQ(toggles.size(), 60u);
  EXPECT_EQ(toggles.back(), 60);
  EXPECT_EQ(completions, 1);
}

// Interval and elapsed time are both 0, so counting off intervals would never use up the step. The
// effect ends in the first step after a single progress call.
TEST_F(CvxFlickerTest, WithNoElapsedTimeYetAZeroIntervalCannotHangTheStep) {
  CvxG::elapsed = 0;
  CvxFlicker::flicker(object, 1, 0, true, true, completion(), progress());
  steps(3);
  EXPECT_EQ(toggles, (std::vector<int>{1}));
  EXPECT_EQ(completions, 1);
}

// Two intervals end in step 5. The flag is taken inside the callback, which shows that the effect
// is released only after the callback returns.
TEST_F(CvxFlickerTest, TheCompletionCallbackRunsWhileTheObjectStillFlickers) {
  bool flickering = false;
  CvxFlicker::flicker(object, 0.08, 0.04, true, true,
                      [&](const CvxFlicker::Ptr&) { flickering = CvxFlicker::isFlickering(object); });
  steps(10);
  EXPECT_TRUE(flickering);
  EXPECT_FALSE(CvxFlicker::isFlickering(object));
}

// The restart happens inside the old timer's own update and takes the same effect from the pool.
// What is left of the old run in that step must not end the new run or use up its toggles.
TEST_F(CvxFlickerTest, ACallbackThatRestartsTheFlickerLeavesTheNewRunWhole) {
  struct Case {
    const char* name;
    bool fromCompletion;
  };
  for (Case c : {Case{"progress", false}, Case{"completion", true}}) {
    toggles.clear();
    completions = 0;
    bool restarted = false;
    auto restart = [&](const CvxFlicker::Ptr&) {
      // The old run calls back at least once; this guard makes sure that only one restart follows.
      if (restarted) return;
      restarted = true;
      CvxFlicker::flicker(object, 0.2, 0.04, true, true, completion(), progress());
    };
    CvxFlicker::Callback none;
    // The restart goes into one callback slot and the other stays empty. Neither slot counts, so
    // the recorded toggles and the completion come from the new run alone: 0.2 / 0.04 gives 5.
    CvxFlicker::flicker(object, 0.08, 0.04, true, true, c.fromCompletion ? CvxFlicker::Callback(restart) : none,
                        c.fromCompletion ? none : CvxFlicker::Callback(restart));
    steps(40);
    EXPECT_TRUE(restarted) << c.name;
    EXPECT_EQ(toggles.size(), 5u) << c.name;  // the whole new run
    EXPECT_EQ(completions, 1) << c.name;
    EXPECT_TRUE(object->get_visible()) << c.name;
    EXPECT_FALSE(CvxFlicker::isFlickering(object)) << c.name;
  }
}

// Both objects are hidden after three steps. The switch applies each effect's own end visibility,
// so one stays hidden and the other shows, and neither completion callback runs.
TEST_F(CvxFlickerTest, AStateSwitchEndsRunningEffectsAtTheirEndVisibility) {
  auto other = make<CvxObject>();
  CvxFlicker::flicker(object, 1, 0.04, false, true, completion());
  CvxFlicker::flicker(other, 1, 0.04, true, true, completion());
  steps(3);
  EXPECT_FALSE(other->get_visible());
  CvxG::signals->preStateSwitch->dispatch();
  EXPECT_FALSE(object->get_visible());
  EXPECT_TRUE(other->get_visible());
  EXPECT_FALSE(CvxFlicker::isFlickering(object));
  EXPECT_FALSE(CvxFlicker::isFlickering(other));
  EXPECT_TRUE(manager->_timers->empty());
  EXPECT_EQ(completions, 0);
  // Force is false, yet a new run starts, because the switch has removed the old one and nothing
  // is left to keep.
  auto again = CvxFlicker::flicker(object, 1, 0.04, true, false);  // starts afresh
  EXPECT_EQ(again->duration, 1);
  EXPECT_EQ(manager->_timers->length(), 1);
}

} // namespace
