/*
 * Drives tweens through a real manager with hand-picked time steps and checks when callbacks fire,
 * which scale they see and what stays in the manager's list. In the fixture, started() gives a
 * tween its duration and adds it running, steps() advances the manager, and callbacks made by
 * note() append to a shared trace string that the tests compare. The type decides what follows the
 * end of a run: leaving the list, staying there inactive, or restarting in the same or the
 * opposite direction. Later tests cover chains, easing, list changes during an update and the
 * state-switch signal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/tweens/CvxEase.h"
#include "corvexa/tweens/CvxTween.h"
#include "corvexa/tweens/CvxTweenManager.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace {

using corvexa::CvxG;
using corvexa::tweens::CvxEase;
using corvexa::tweens::CvxTween;
using corvexa::tweens::CvxTweenManager;
using corvexa::tweens::TweenCallback;
using corvexa::tweens::TweenOptions;

class CvxTweenTest : public testing::Test {
protected:
  // Must stay the first member: members are initialised in declaration order, so CvxG::initStatics
  // has run before the manager is built.
  bool statics = (CvxG::initStatics(), true);
  std::shared_ptr<CvxTweenManager> manager = runtime::make<CvxTweenManager>();
  std::string trace;

  ~CvxTweenTest() override { manager->destroy(); }

  // A callback that writes its name and the tween's scale into the trace.
  TweenCallback note(const std::string& name) {
    // The lambda captures the fixture, so it must not run after the fixture is gone. With the name
    // "start" and a scale of 0.25 it appends "start0.25 "; the trailing space separates entries,
    // which is why the expected traces end in one.
    return [this, name](const CvxTween::Ptr& tween) { trace += name + runtime::formatFloat(tween->scale) + " "; };
  }
  std::shared_ptr<TweenOptions> traced(int32_t type = CvxTween::ONCE) {
    auto options = std::make_shared<TweenOptions>();
    options->type = type;
    options->onStart = note("start");
    options->onUpdate = note("update");
    options->onComplete = note("complete");
    return options;
  }
  CvxTween::Ptr started(std::shared_ptr<TweenOptions> options, double duration = 1) {
    auto tween = runtime::make<CvxTween>(std::move(options), manager);
    // The duration has to be set before add starts the tween: started with a duration of 0 it
    // would be left inactive.
    tween->duration = duration;
    return manager->add(tween, true);
  }
  void steps(int count, double elapsed) {
    for (int i = 0; i < count; i++) manager->update(elapsed);
  }
};

TEST_F(CvxTweenTest, AOneSecondTweenInQuarterSecondSteps) {
  auto tween = started(traced());
  steps(3, 0.25);
  EXPECT_EQ(trace, "start0.25 update0.25 update0.5 update0.75 ");
  EXPECT_FALSE(tween->finished);
  trace.clear();
  steps(1, 0.25);
  EXPECT_EQ(trace, "complete1 ");  // no onUpdate in the advance that ends the run
  EXPECT_EQ(tween->scale, 1);
  EXPECT_TRUE(tween->finished);
  EXPECT_FALSE(tween->get_active());
  EXPECT_EQ(tween->executions, 1);
  EXPECT_TRUE(manager->_tweens.empty());  // a ONCE tween leaves its manager, destroyed
  EXPECT_FALSE(tween->onComplete);
  EXPECT_FALSE(tween->manager.lock());
}

TEST_F(CvxTweenTest, TheOptionsGetTheDefaultTypeWrittenIntoThem) {
  auto options = std::make_shared<TweenOptions>();
  auto tween = runtime::make<CvxTween>(options, manager);
  EXPECT_EQ(options->type, CvxTween::ONCE);
  EXPECT_EQ(tween->get_type(), CvxTween::ONCE);
  EXPECT_FALSE(tween->get_active());  // made, not started
  EXPECT_EQ(runtime::make<CvxTween>()->get_type(), CvxTween::ONCE);
  struct Case {
    int32_t given, stored;
    bool backward;
  };
  // With only the direction bit 16 given, 1 is added and 17 stored; 18 is 16 + 2 and stays as it
  // is. 0 falls back to 8, while 3 is stored unchanged although it matches no end behaviour.
  for (Case c : {Case{0, 8, false}, Case{16, 17, true}, Case{18, 18, true}, Case{3, 3, false}, Case{2, 2, false}}) {
    EXPECT_EQ(tween->set_type(c.given), c.stored) << c.given;
    EXPECT_EQ(tween->backward, c.backward) << c.given;
  }
  EXPECT_EQ(tween->set_type(std::nullopt), 8);
}

TEST_F(CvxTweenTest, AStartDelayHoldsBackOnStartUntilTheTimeIsPastIt) {
  auto options = traced();
  options->startDelay = -0.5;  // stored as its absolute value
  auto tween = started(options);
  EXPECT_EQ(tween->get_startDelay(), 0.5);
  steps(1, 0.25);
  EXPECT_EQ(trace, "");
  steps(1, 0.25);  // exactly at the delay: scale 0, onUpdate but not onStart
  EXPECT_EQ(trace, "update0 ");
  steps(1, 0.25);
  EXPECT_EQ(trace, "update0 start0.25 update0.25 ");
}

TEST_F(CvxTweenTest, BackwardAloneRunsFromOneToZeroAndKeepsTheTween) {
  auto tween = started(traced(CvxTween::BACKWARD));
  EXPECT_EQ(tween->get_type(), 17);
  // The scale is mirrored: after the first quarter it is 1 - 0.25 = 0.75, and the end of the run
  // lands on 0.
  steps(4, 0.25);
  EXPECT_EQ(trace, "start0.75 update0.75 update0.5 update0.25 complete0 ");
  EXPECT_EQ(tween->scale, 0);
  EXPECT_FALSE(tween->get_active());
  ASSERT_EQ(manager->_tweens.length(), 1);  // KEEP stays with its manager
  EXPECT_TRUE(tween->onComplete);
  EXPECT_EQ(tween->_secondsSinceStart, 1);  // startDelay + duration
}

TEST_F(CvxTweenTest, ALoopingTweenWaitsTheLoopDelayAndDropsItsOvershoot) {
  auto options = traced(CvxTween::LOOP);
  options->loopDelay = 0.5;
  auto tween = started(options);
  steps(1, 1.2);
  EXPECT_EQ(trace, "start1.2 complete1 ");  // onStart sees the scale before the end sets it to 1
  EXPECT_EQ(tween->executions, 1);
  EXPECT_TRUE(tween->get_active());
  EXPECT_EQ(tween->_secondsSinceStart, 0);  // restart drops the 0.2 seconds of overshoot
  EXPECT_EQ(tween->_delayToUse, 0.5);
  trace.clear();
  steps(2, 0.25);  // the loop delay
  EXPECT_EQ(trace, "update0 ");
  // The delay already took 0.5 seconds, so these steps reach 0.75, 1, 1.25 and 1.5; less the delay
  // that is 0.25, 0.5, 0.75 and the end at 1.
  steps(4, 0.25);
  EXPECT_EQ(trace, "update0 start0.25 update0.25 update0.5 update0.75 complete1 ");
  EXPECT_EQ(tween->executions, 2);
}

TEST_F(CvxTweenTest, APingPongTweenTurnsAroundAfterEveryRun) {
  auto tween = started(traced(CvxTween::PING_PONG));
  std::vector<double> scales;
  for (int i = 0; i < 12; i++) {
    manager->update(0.5);
    scales.push_back(tween->scale);
  }
  // Each run: 0.5, then the end (1 or 0, then flipped by finish).
  EXPECT_EQ(scales, (std::vector<double>{0.5, 1, 0.5, 0, 0.5, 1, 0.5, 0, 0.5, 1, 0.5, 0}));
  EXPECT_EQ(tween->executions, 6);
  EXPECT_FALSE(tween->backward);
}

TEST_F(CvxTweenTest, ATypeWithoutEndBehaviourCompletesInEveryLaterStep) {
  auto tween = started(traced(3));
  steps(4, 0.25);
  // The first completion came in the fourth step. Nothing then stops, restarts or removes the
  // tween, so the next two steps complete it again: 1 + 2 = 3 executions.
  trace.clear();
  steps(2, 0.25);
  EXPECT_EQ(trace, "complete1 complete1 ");
  EXPECT_EQ(tween->executions, 3);
  EXPECT_TRUE(tween->get_active());
  EXPECT_TRUE(tween->finished);
}

TEST_F(CvxTweenTest, AZeroDurationLeavesTheTweenInactive) {
  auto tween = started(traced(), 0);
  EXPECT_FALSE(tween->get_active());
  steps(3, 1);
  EXPECT_EQ(trace, "");
}

TEST_F(CvxTweenTest, ARestartAskedForWhileInactiveRunsAtTheNextActivation) {
  auto tween = started(traced(CvxTween::KEEP));
  steps(2, 0.25);
  tween->set_active(false);
  // While the tween is inactive, restart only leaves a mark in _waitingForRestart; the time is
  // reset when set_active(true) finds it.
  tween->restart();
  steps(2, 0.25);
  EXPECT_EQ(tween->_secondsSinceStart, 0.5);  // not advanced, not restarted
  EXPECT_TRUE(tween->_waitingForRestart);
  tween->set_active(true);
  EXPECT_EQ(tween->_secondsSinceStart, 0);
  EXPECT_FALSE(tween->_waitingForRestart);
  trace.clear();
  steps(1, 0.25);
  EXPECT_EQ(trace, "start0.25 update0.25 ");
}

TEST_F(CvxTweenTest, ChangingTheLoopDelayDuringALaterRunKeepsItsProgress) {
  auto options = traced(CvxTween::LOOP);
  options->loopDelay = 0.5;
  auto tween = started(options);
  steps(1, 1);    // first run ends
  steps(1, 0.75);  // 0.25 into the second run
  tween->set_loopDelay(0.75);
  EXPECT_EQ(tween->_delayToUse, 0.75);
  EXPECT_EQ(tween->_secondsSinceStart, 0.5);  // 0.25 of progress + 0.25 of growth
  tween->set_loopDelay(std::nullopt);
  EXPECT_EQ(tween->get_loopDelay(), 0);
}

TEST_F(CvxTweenTest, AChainStartsItsTweensOneAfterAnother) {
  auto first = started(traced(CvxTween::KEEP));
  auto second = runtime::make<CvxTween>(traced(CvxTween::KEEP), manager);
  auto third = runtime::make<CvxTween>(traced(CvxTween::KEEP), manager);
  second->duration = 0.5;
  third->duration = 0.5;
  first->setChain(std::make_shared<runtime::Array<CvxTween::Ptr>>(runtime::Array<CvxTween::Ptr>{second}));
  // A second setChain call does not replace the first link: third is put behind second. Neither is
  // in the manager yet; a chained tween joins the list when the one before it ends.
  first->setChain(std::make_shared<runtime::Array<CvxTween::Ptr>>(runtime::Array<CvxTween::Ptr>{third}));
  // second lasts only 0.5 seconds yet is still active after this step of 1, so the step that ends
  // one tween does not also advance the next.
  steps(1, 1);
  EXPECT_EQ(first->_nextTweenInChain, second);
  EXPECT_TRUE(second->get_active());
  EXPECT_FALSE(third->get_active());
  EXPECT_EQ(manager->_tweens.length(), 2);
  steps(1, 0.5);
  EXPECT_TRUE(third->get_active());
  EXPECT_EQ(second->_nextTweenInChain, third);
  EXPECT_EQ(manager->_tweens.length(), 3);
  steps(1, 0.5);
  EXPECT_EQ(third->executions, 1);
  EXPECT_FALSE(third->get_active());
}

TEST_F(CvxTweenTest, TheEaseShapesTheScale) {
  EXPECT_EQ(CvxEase::quadOut(0), 0);
  // The values fit t * (2 - t): 0.5 * 1.5 = 0.75 and 0.25 * 1.75 = 0.4375.
  EXPECT_EQ(CvxEase::quadOut(0.5), 0.75);
  EXPECT_EQ(CvxEase::quadOut(0.25), 0.4375);
  EXPECT_EQ(CvxEase::quadOut(1), 1);
  auto options = traced();
  options->ease = &CvxEase::quadOut;
  started(options);
  steps(2, 0.25);
  EXPECT_EQ(trace, "start0.4375 update0.4375 update0.75 ");
}

TEST_F(CvxTweenTest, ATweenAddedTwiceIsAdvancedAndFinishedTwice) {
  auto tween = started(traced(CvxTween::KEEP));
  manager->add(tween);
  steps(1, 0.25);
  EXPECT_EQ(tween->_secondsSinceStart, 0.5);
  // Time goes from 0.5 to 1 and then to 1.5. The end is handled after both advances; otherwise
  // KEEP would have switched the tween off before its second entry had its turn.
  steps(1, 0.5);  // both advances end the run
  EXPECT_EQ(tween->executions, 2);
}

TEST_F(CvxTweenTest, RemovingTheFirstOfThreeLeavesThirdThenSecond) {
  auto a = started(traced());
  auto b = started(traced());
  auto c = started(traced());
  EXPECT_EQ(manager->remove(a), a);
  // The last tween fills the gap, so the list's order is not kept: [a, b, c] without a becomes [c,
  // b].
  EXPECT_EQ(manager->_tweens.vector(), (std::vector<CvxTween::Ptr>{c, b}));
  EXPECT_FALSE(a->get_active());
  EXPECT_FALSE(a->onUpdate);  // destroyed
  EXPECT_EQ(manager->remove(nullptr), nullptr);
  auto kept = started(traced());
  manager->remove(kept, false);
  EXPECT_TRUE(kept->onUpdate);
  EXPECT_FALSE(kept->get_active());
}

// Whoever removes whom from a callback, every tween still in the list is
// advanced exactly once in that step.
TEST_F(CvxTweenTest, ATweenRemovedDuringThePassMakesNoOtherMissItsStep) {
  struct Case {
    const char* name;
    int remover;  // whose onUpdate removes
    int removed;  // which tween, in the first step only
  };
  // Simply moving the last tween into the gap, as in the removal test above, would hurt here: when
  // tween 1 removes tween 0, tween 3 would land in a slot the pass has already left and miss its
  // step.
  for (Case c : {Case{"itself", 0, 0}, Case{"an earlier one", 1, 0}, Case{"a later one", 0, 2},
                 Case{"the last, from itself", 3, 3}, Case{"the first, from the last", 3, 0}}) {
    manager->clear();
    std::vector<int> advanced(4, 0);
    std::vector<CvxTween::Ptr> tweens;
    bool done = false;
    for (int i = 0; i < 4; i++) {
      auto options = std::make_shared<TweenOptions>();
      options->type = CvxTween::KEEP;
      options->onUpdate = [&, i](const CvxTween::Ptr&) {
        advanced[i]++;
        if (i == c.remover && !done) {
          done = true;
          manager->remove(tweens[c.removed]);
        }
      };
      tweens.push_back(started(options, 10));
    }
    manager->update(0.5);
    for (int i = 0; i < 4; i++) {
      // A removed tween had its turn if it removed itself or stood earlier in the list: 1 removing
      // 0 expects one advance, 0 removing 2 expects none.
      bool ranBeforeRemoval = i == c.removed && (c.removed < c.remover || c.removed == c.remover);
      int expected = i == c.removed ? (ranBeforeRemoval ? 1 : 0) : 1;
      EXPECT_EQ(advanced[i], expected) << c.name << ", tween " << i;
    }
    EXPECT_EQ(manager->_tweens.length(), 3) << c.name;
  }
}

TEST_F(CvxTweenTest, ATweenAddedDuringThePassIsAdvancedInIt) {
  auto late = runtime::make<CvxTween>(traced(), manager);
  late->duration = 1;
  auto options = std::make_shared<TweenOptions>();
  options->onUpdate = [&](const CvxTween::Ptr&) {
    if (manager->_tweens.length() == 1) manager->add(late, true);
  };
  started(options);
  manager->update(0.25);
  EXPECT_EQ(trace, "start0.25 update0.25 ");
}

TEST_F(CvxTweenTest, AStateSwitchDestroysAndDropsEveryTween) {
  auto a = started(traced());
  auto b = started(traced(CvxTween::LOOP));
  CvxG::signals->preStateSwitch->dispatch();
  EXPECT_TRUE(manager->_tweens.empty());
  for (const auto& tween : {a, b}) {
    EXPECT_FALSE(tween->get_active());
    EXPECT_FALSE(tween->onStart);
  }
  manager->destroy();  // stops listening
  // A destroyed manager still takes tweens, so c surviving the dispatch shows that the signal no
  // longer reaches it. The fixture's destructor then destroys the manager a second time, which
  // destroy must tolerate.
  auto c = started(traced());
  CvxG::signals->preStateSwitch->dispatch();
  EXPECT_EQ(manager->_tweens.length(), 1);
}

} // namespace
