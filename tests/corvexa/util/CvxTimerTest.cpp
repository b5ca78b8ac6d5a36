/*
 * Drives timers with hand-fed seconds, so no real time passes and the results repeat. start()
 * lists a timer with its manager; a manager update adds the elapsed seconds to the timer's
 * counter, takes whole loops off it and then calls back at most once, however many loops the step
 * held. Reaching the loop count, cancelling or a state switch takes the timer off the list.
 * Callbacks write into the fixture's trace, so order and state at the time of the call can be
 * compared as one string.
 */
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
  // Members are initialised in the order they are declared, so the statics, CvxG::signals among
  // them, are set up before the manager is made. The comma expression only gives the call a value
  // to store.
  bool statics = (CvxG::initStatics(), true);
  std::shared_ptr<CvxTimerManager> manager = runtime::make<CvxTimerManager>();
  std::string trace;

  ~CvxTimerTest() override { manager->destroy(); }

  CvxTimer::Ptr timer() { return runtime::make<CvxTimer>(manager); }
  // Notes the timer's name and state as the callback sees it.
  CvxTimer::Callback note(const std::string& name) {
    // Writes the name, the loop count and a letter for each flag that is set: "t1am " is one loop
    // done, active and still listed, "t3f " is three loops done, finished and off the list.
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
  // The first loop ends at 1 s with nothing left over; two more seconds fall short of the new 3,
  // and the next call comes at 4 s in all.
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
    // Two steps of 0.25 s fill one run, so six steps make three runs; the third call starts
    // nothing, and the list ends empty.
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
    // b's own loop fell due in the same update, so its call still comes, but with the cancelled
    // state: finished, neither active nor listed.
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
  // Time that passes while inactive is not made up later: had these two seconds counted, the trace
  // would end as "t3am ".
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
  // The last entry takes the place of the removed one, so a, b, c becomes c, b: a removal does not
  // keep the order.
  EXPECT_EQ(manager->_timers->vector(), (std::vector<CvxTimer::Ptr>{c, b}));
  manager->remove(a);  // not listed: nothing happens
  EXPECT_EQ(manager->_timers->length(), 2);
}

TEST_F(CvxTimerTest, ALoopOfNoLengthRunsACountedTimerOutAndAnEndlessOneOncePerStep) {
  // Taking 0 off the counter never brings it below the loop time, so plain subtraction would not
  // end. An endless timer gets one loop a step instead, and a counted one all its loops at once.
  auto forever = timer()->start(0, note("z"), 0);
  auto counted = timer()->start(0, note("c"), 3);
  auto tiny = timer()->start(1e-300, nullptr, 0);  // too short to change the counter
  auto tinyCounted = timer()->start(1e-300, nullptr, 2000000);
  steps(1, 1.0 / 60);
  EXPECT_EQ(trace, "z1am c3f ");
  EXPECT_TRUE(tinyCounted->finished);
  EXPECT_EQ(tinyCounted->_loopsCounter, 2000000);
  steps(2, 1.0 / 60);
  EXPECT_EQ(forever->_loopsCounter, 3);
  EXPECT_EQ(tiny->_loopsCounter, 3);
  EXPECT_EQ(counted->_loopsCounter, 3);
}

// Loops and rest as plain subtraction gives them, step by step, the loop as it is written.
struct Counted {
  int32_t loops = 0;
  double rest = 0;
  bool finished = false;
};
Counted countedBySubtraction(double time, const std::vector<double>& elapsed, int32_t loops) {
  Counted counted;
  for (double step : elapsed) {
    counted.rest += step;
    while (counted.rest >= time && !counted.finished) {
      counted.rest -= time;
      counted.loops++;
      if (loops > 0 && counted.loops >= loops) counted.finished = true;
    }
  }
  return counted;
}

TEST_F(CvxTimerTest, ShortLoopsCountAndKeepTheRestExactlyAsSubtractionDoes) {
  struct Row {
    double time;
    std::vector<double> elapsed;
    int32_t loops;
    int32_t expectedLoops;
  };
  // expectedLoops pins the reference count too, so the timer and countedBySubtraction cannot drift
  // together unnoticed.
  const Row rows[] = {
      {7e-05, {0.35}, 0, 5000},  // division would say 4 999
      {7e-05, {0.35}, 5000, 5000},  // so this one ends in the step, not one late
      {0.0001, {0.35}, 0, 3500},
      {3e-06, {0.35, 0.35}, 0, 233333},
      {0.1, {0.35}, 0, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.time << " s loops, " << row.elapsed.size() << " steps, loops " << row.loops);
    trace.clear();
    auto t = timer()->start(row.time, note("t"), row.loops);
    for (double step : row.elapsed) manager->update(step);
    const Counted expected = countedBySubtraction(row.time, row.elapsed, row.loops);
    EXPECT_EQ(expected.loops, row.expectedLoops);
    EXPECT_EQ(t->_loopsCounter, expected.loops);
    EXPECT_EQ(t->_timeCounter, expected.rest);  // bit for bit
    EXPECT_EQ(t->finished, expected.finished);
    // An endless row's timer would otherwise stay listed and be advanced by the updates of the
    // rows after it.
    t->cancel();
  }
}

TEST_F(CvxTimerTest, AVeryShortLoopCountsEveryLoopItsStepSpansAndCallsBackOnce) {
  // 2^-14 s loops in a 0.25 s step: 4 096 loops, all exact in binary.
  auto exact = timer()->start(std::ldexp(1.0, -14), note("e"), 0);
  auto tiny = timer()->start(1e-10, nullptr, 0);
  // More loops than a step counts one by one: the rest is counted by division.
  auto counted = timer()->start(1e-10, note("c"), CvxTimer::LOOPS_COUNTED_ONE_BY_ONE + 500000);
  steps(1, 0.25);
  EXPECT_EQ(exact->_loopsCounter, 4096);
  EXPECT_EQ(exact->_timeCounter, 0);
  // 0.25 / 1e-10 is 2 500 000 000 loops, above the 32-bit limit of 2 147 483 647, so the counter
  // reads about -1 794 967 296. The tolerance leaves room for rounding.
  EXPECT_NEAR(tiny->_loopsCounter, 2500000000.0 - 4294967296.0, 2);  // wrapped at 32 bits
  EXPECT_GE(tiny->_timeCounter, 0);
  EXPECT_LT(tiny->_timeCounter, 1e-10);
  EXPECT_TRUE(counted->finished);
  EXPECT_EQ(counted->_loopsCounter, CvxTimer::LOOPS_COUNTED_ONE_BY_ONE + 500000);
  EXPECT_EQ(trace, "e4096am c1500000f ");  // once in the step, however many loops it spans
  // 0.1 s holds 0.1 * 16 384 = 1 638.4 of exact's loops, so 1 638 are added and 0.4 of one is
  // left.
  steps(1, 0.1);
  EXPECT_EQ(exact->_loopsCounter, 4096 + 1638);  // the rest was carried into the next step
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
  // globalManager is static and outlives this test, so it is put back before the first check. A
  // timer takes its manager when it is made: orphan still has none after the restore.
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
