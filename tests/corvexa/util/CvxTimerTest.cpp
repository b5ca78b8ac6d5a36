#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/util/CvxTimer.h"
#include "corvexa/util/CvxTimerManager.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::util::CvxTimer;
using corvexa::util::CvxTimerManager;

class CvxTimerTest : public testing::Test {
protected:
  bool statics = (CvxG::initStatics(), true);
  std::shared_ptr<CvxTimerManager> manager = runtime::make<CvxTimerManager>();
  std::string trace;

  ~CvxTimerTest() override { manager->destroy(); }

  CvxTimer::Ptr timer() { return runtime::make<CvxTimer>(manager); }
  // Notes the timer's name and state as the callback sees it.
  CvxTimer::Callback note(const std::string& name) {
    return [this, name](const CvxTimer::Ptr& t) {
      trace += name + std::to_string(t->_loopsCounter) + (t->active ? "a" : "") + (t->finished ? "f" : "") +
               (t->_inManager ? "m" : "") + " ";
    };
  }
  void steps(int count, double elapsed) {
    for (int i = 0; i < count; i++) manager->update(elapsed);
  }
};

TEST_F(CvxTimerTest, StartWithoutArgumentsRunsOneLoopOfOneSecond) {
  auto t = timer()->start();
  EXPECT_EQ(t->time, 1);
  EXPECT_EQ(t->loops, 1);
  EXPECT_TRUE(t->active);
  EXPECT_EQ(manager->_timers->length(), 1);
  steps(1, 0.5);
  steps(1, 0.5);
  EXPECT_FALSE(t->active);
  EXPECT_TRUE(t->finished);
  EXPECT_TRUE(manager->_timers->empty());
}

TEST_F(CvxTimerTest, SeveralLoopsInOneStepCallBackOnceWhenTheTimerIsDone) {
  auto t = timer()->start(0.1, note("t"), 3);
  steps(1, 0.35);
  EXPECT_EQ(trace, "t3f ");  // done and out of the manager during the call
  EXPECT_EQ(t->_loopsCounter, 3);
  EXPECT_NEAR(t->_timeCounter, 0.05, 1e-15);
  EXPECT_TRUE(manager->_timers->empty());
}

TEST_F(CvxTimerTest, LoopCountZeroRepeatsForEverOncePerStep) {
  auto t = timer()->start(2, note("t"), 0);
  steps(3, 1);  // 1, 2, 3 seconds
  EXPECT_EQ(trace, "t1am ");
  steps(1, 5);  // 8 seconds: three loops, one call
  EXPECT_EQ(trace, "t1am t4am ");
  for (int i = 0; i < 200; i++) manager->update(2);
  EXPECT_EQ(t->_loopsCounter, 204);
  t->cancel();
  EXPECT_TRUE(manager->_timers->empty());
  steps(1, 10);
  EXPECT_EQ(t->_loopsCounter, 204);
}

TEST_F(CvxTimerTest, ATimeChangedInTheCallbackCountsForTheNextInterval) {
  auto t = timer();
  t->start(1, [&](const CvxTimer::Ptr& self) {
    trace += "*";
    self->time = 3;
  }, 0);
  steps(1, 1);
  EXPECT_EQ(trace, "*");
  steps(2, 1);
  EXPECT_EQ(trace, "*");
  steps(1, 1);
  EXPECT_EQ(trace, "**");
}

TEST_F(CvxTimerTest, NegativeArgumentsCountAsTheirAbsoluteValues) {
  auto t = timer()->start(-0.5, nullptr, -2);
  EXPECT_EQ(t->time, 0.5);
  EXPECT_EQ(t->loops, 2);
}

TEST_F(CvxTimerTest, RestartingARunningTimerKeepsOneEntryAndDropsItsCount) {
  auto t = timer()->start(1, nullptr, 2);
  steps(1, 0.75);
  t->start(1, nullptr, 2);
  EXPECT_EQ(manager->_timers->length(), 1);
  EXPECT_EQ(t->_timeCounter, 0);
}

TEST_F(CvxTimerTest, TheLastLoopsCallbackMayStartTheTimerAgain) {
  auto t = timer();
  int calls = 0;
  t->start(0.5, [&](const CvxTimer::Ptr& self) {
    if (++calls < 3) self->start(0.5, self->onComplete, 1);
  });
  steps(6, 0.25);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(manager->_timers->empty());
}

TEST_F(CvxTimerTest, ATimerCancelledByAnotherInTheSamePhaseStillCallsBack) {
  auto a = timer();
  auto b = timer();
  a->start(1, [&](const CvxTimer::Ptr&) {
    trace += "a ";
    b->cancel();
  }, 0);
  b->start(1, note("b"), 0);
  steps(1, 1);
  EXPECT_EQ(trace, "a b1f ");
}

TEST_F(CvxTimerTest, ADestroyedTimerKeepsCountingButCallsNothing) {
  auto t = timer()->start(1, note("t"), 0);
  t->destroy();
  steps(3, 1);
  EXPECT_EQ(t->_loopsCounter, 3);
  EXPECT_EQ(trace, "");
}

TEST_F(CvxTimerTest, AnInactiveTimerStaysListedAndIsSkipped) {
  auto t = timer()->start(1, note("t"), 0);
  t->active = false;
  steps(2, 1);
  EXPECT_EQ(t->_timeCounter, 0);
  t->active = true;
  steps(1, 1);
  EXPECT_EQ(trace, "t1am ");
}

TEST_F(CvxTimerTest, RemovingTheFirstOfThreeLeavesThirdThenSecond) {
  auto a = timer()->start();
  auto b = timer()->start();
  auto c = timer()->start();
  a->cancel();
  EXPECT_EQ(manager->_timers->vector(), (std::vector<CvxTimer::Ptr>{c, b}));
  manager->remove(a);  // not listed: nothing happens
  EXPECT_EQ(manager->_timers->length(), 2);
}

TEST_F(CvxTimerTest, ATimerWithoutLengthCountsAtMostOneLoopPerStep) {
  auto forever = timer()->start(0, note("z"), 0);
  auto counted = timer()->start(0, note("c"), 3);
  auto tiny = timer()->start(1e-300, nullptr, 0);  // too short to change the counter
  steps(1, 1.0 / 60);
  EXPECT_EQ(trace, "z1am c1am ");
  steps(2, 1.0 / 60);
  EXPECT_EQ(forever->_loopsCounter, 3);
  EXPECT_EQ(counted->_loopsCounter, 3);
  EXPECT_TRUE(counted->finished);
  EXPECT_EQ(tiny->_loopsCounter, 3);
}

TEST_F(CvxTimerTest, AVeryShortLoopCountsEveryLoopItsStepSpansAndCallsBackOnce) {
  // 2^-14 s loops in a 0.25 s step: 4 096 loops, all exact in binary.
  auto exact = timer()->start(std::ldexp(1.0, -14), note("e"), 0);
  auto tenth = timer()->start(0.0001, nullptr, 0);
  auto tiny = timer()->start(1e-10, nullptr, 0);
  auto counted = timer()->start(1e-10, note("c"), 1500);  // more loops than are counted one by one
  steps(1, 0.25);
  EXPECT_EQ(exact->_loopsCounter, 4096);
  EXPECT_EQ(exact->_timeCounter, 0);
  EXPECT_NEAR(tenth->_loopsCounter, 2500, 1);
  EXPECT_GE(tenth->_timeCounter, 0);
  EXPECT_LT(tenth->_timeCounter, 0.0001);
  EXPECT_NEAR(tiny->_loopsCounter, 2500000000.0 - 4294967296.0, 2);  // wrapped at 32 bits
  EXPECT_TRUE(counted->finished);
  EXPECT_EQ(counted->_loopsCounter, 1500);
  EXPECT_EQ(trace, "e4096am c1500f ");  // once in the step, however many loops it spans
  steps(1, 0.1);
  EXPECT_NEAR(tenth->_loopsCounter, 3500, 1);  // the rest was carried into the next step
  EXPECT_EQ(exact->_loopsCounter, 4096 + 1638);
}

TEST_F(CvxTimerTest, AStateSwitchEmptiesTheManagerAndItsTimersCanStartAgain) {
  auto t = timer()->start(1, note("t"), 0);
  timer()->start(2);
  CvxG::signals->preStateSwitch->dispatch();
  EXPECT_TRUE(manager->_timers->empty());
  EXPECT_FALSE(t->_inManager);
  t->start(1, note("t"), 1);
  ASSERT_EQ(manager->_timers->length(), 1);
  steps(1, 1);
  EXPECT_EQ(trace, "t1f ");
}

TEST_F(CvxTimerTest, ATimerMadeWithoutAManagerTakesTheGlobalOne) {
  auto saved = CvxTimer::globalManager;
  CvxTimer::globalManager = manager;
  auto t = runtime::make<CvxTimer>();
  CvxTimer::globalManager = nullptr;
  auto orphan = runtime::make<CvxTimer>();
  CvxTimer::globalManager = saved;
  EXPECT_EQ(t->manager.lock(), manager);
  orphan->start(1, note("o"));
  EXPECT_FALSE(orphan->_inManager);  // nothing advances it
  orphan->update(1);
  EXPECT_EQ(orphan->_loopsCounter, 1);
}

} // namespace
