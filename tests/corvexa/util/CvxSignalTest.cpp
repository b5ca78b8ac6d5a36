/*
 * Checks a signal that calls its listeners in the order they were added, and above all what
 * happens when a listener changes the signal while being called. Additions join the running walk.
 * Removals are queued in pendingRemove and carried out when the outermost dispatch, tracked by
 * dispatchDepth, has ended, because taking an entry out would shift the list under the walk. The
 * trace of names shows the calls in order, nested dispatches included.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "corvexa/util/CvxSignal.h"
#include "runtime/Make.h"

namespace {

using corvexa::util::CvxSignal0;
using corvexa::util::CvxSignal1;
using corvexa::util::CvxSignal2;
using corvexa::util::CvxSignal3;
using Listener = CvxSignal0::Listener;

const char* const kOnceConflict =
    "You cannot addOnce() then add() the same listener without removing the relationship first.";

// A listener object whose behaviour each test sets; `name` goes into the trace when it is called.
struct Named {
  std::string name;
  std::string* trace = nullptr;
  std::function<void()> then;
  void onSignal() {
    *trace += name;
    // The name goes in before the action runs, so the letters of a nested dispatch come after that
    // of its caller.
    if (!then) return;
    auto action = then;  // the action may replace itself
    action();
  }
};

class CvxSignalTest : public testing::Test {
protected:
  std::shared_ptr<CvxSignal0> signal = runtime::make<CvxSignal0>();
  std::string trace;
  Named a{"A", &trace, {}}, b{"B", &trace, {}}, c{"C", &trace, {}}, d{"D", &trace, {}};

  // Each call makes a fresh binding; tests can still remove what they added because bindings of
  // one method to one object are equal.
  static Listener of(Named& named) { return Listener::bind(&named, &Named::onSignal); }
  std::string dispatched() {
    // Clears the trace, so a listener that dispatches again must call the signal itself and not
    // this helper.
    trace.clear();
    signal->dispatch();
    return trace;
  }
  void addAll() {
    for (Named* n : {&a, &b, &c, &d}) signal->add(of(*n));
  }
};

TEST_F(CvxSignalTest, ListenersRunInRegistrationOrderAndAreRegisteredOnce) {
  signal->add(of(b));
  signal->add(of(a));
  signal->add(of(b));
  signal->add(nullptr);
  EXPECT_EQ(signal->handlers->length(), 2);
  EXPECT_EQ(dispatched(), "BA");
  signal->remove(of(b));
  signal->add(of(b));  // removed and added again: goes to the end
  EXPECT_EQ(dispatched(), "AB");
  signal->remove(of(c));  // not registered
  signal->remove(nullptr);
  EXPECT_EQ(dispatched(), "AB");
}

TEST_F(CvxSignalTest, TwoBindingsOfOneMethodToOneObjectAreOneListener) {
  Listener first = of(a);
  Listener second = of(a);
  signal->add(first);
  signal->add(second);
  signal->add(of(b));  // same method, another object
  EXPECT_EQ(signal->handlers->length(), 2);
  EXPECT_EQ(signal->getHandler(second), signal->getHandler(first));
  signal->remove(second);
  EXPECT_EQ(signal->getHandler(first), nullptr);
  EXPECT_EQ(dispatched(), "B");
  // A closure is its own listener only; a plain function equals itself.
  int calls = 0;
  Listener closure = [&calls] { calls++; };
  signal->add(closure);
  // The same body but a separate closure, so it is a second listener; adding the first one again
  // changes nothing, which makes 2 calls.
  signal->add(Listener([&calls] { calls++; }));
  signal->add(closure);
  static int plainCalls = 0;
  plainCalls = 0;
  void (*plain)() = [] { plainCalls++; };
  signal->add(Listener(plain));
  signal->add(Listener(plain));
  signal->dispatch();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(plainCalls, 1);
}

TEST_F(CvxSignalTest, AListenerAddedDuringADispatchIsCalledInItLast) {
  addAll();
  signal->remove(of(d));
  b.then = [&] {
    b.then = nullptr;
    signal->add(of(d));
  };
  EXPECT_EQ(dispatched(), "ABCD");
  EXPECT_EQ(dispatched(), "ABCD");
}

TEST_F(CvxSignalTest, RemovalsDuringADispatchTakeEffectWhenItEnds) {
  addAll();
  b.then = [&] {
    signal->remove(of(b));  // itself
    signal->remove(of(c));  // one behind it: still called this time
    signal->remove(of(a));  // one before it
  };
  EXPECT_EQ(dispatched(), "ABCD");
  EXPECT_EQ(signal->handlers->length(), 1);
  EXPECT_TRUE(signal->pendingRemove->empty());
  EXPECT_EQ(dispatched(), "D");
}

TEST_F(CvxSignalTest, RemoveThenAddWithinOneDispatchLeavesTheListenerUnregistered) {
  addAll();
  a.then = [&] {
    signal->remove(of(c));
    // C is still in the list because its removal is only queued, so the add finds it registered
    // and does nothing; the queued removal then takes it out.
    signal->add(of(c));
  };
  EXPECT_EQ(dispatched(), "ABCD");
  EXPECT_EQ(signal->getHandler(of(c)), nullptr);
  a.then = nullptr;
  EXPECT_EQ(dispatched(), "ABD");
}

TEST_F(CvxSignalTest, OnceListenersAreCalledInOneDispatchOnly) {
  signal->add(of(a));
  auto once = signal->registerListener(of(b), true);
  EXPECT_TRUE(once->dispatchOnce);
  // Asking again gives the same record and not a second entry.
  EXPECT_EQ(signal->registerListener(of(b), true), once);
  signal->add(of(c));
  EXPECT_EQ(dispatched(), "ABC");
  EXPECT_TRUE(signal->pendingRemove->empty());
  EXPECT_EQ(once->listener, nullptr);  // its record was destroyed
  EXPECT_EQ(dispatched(), "AC");
}

TEST_F(CvxSignalTest, MixingOnceAndPlainRegistrationsOfOneListenerThrowsTheExactText) {
  signal->add(of(a));
  signal->registerListener(of(b), true);
  for (auto attempt : std::vector<std::function<void()>>{[&] { signal->registerListener(of(a), true); },
                                                         [&] { signal->add(of(b)); }}) {
    try {
      attempt();
      ADD_FAILURE() << "no error";
    } catch (const runtime::Exception& error) {
      EXPECT_EQ(error.value().toString(), kOnceConflict);
    }
  }
  EXPECT_EQ(signal->handlers->length(), 2);
  // A once listener that adds itself while it is being called hits the same error.
  b.then = [&] { signal->add(of(b)); };
  trace.clear();
  // The once record of B stays registered while B is being called, so its plain add conflicts and
  // the error leaves the dispatch.
  EXPECT_THROW(signal->dispatch(), runtime::Exception);
}

TEST_F(CvxSignalTest, ANestedDispatchDoesNotMakeTheOuterWalkSkipAListener) {
  addAll();
  // A runs in both walks and so asks twice for its removal. The trace reads: outer A and B, the
  // whole inner ABCD, then outer C and D.
  a.then = [&] { signal->remove(of(a)); };
  b.then = [&] {
    b.then = nullptr;
    signal->dispatch();
  };
  // The inner dispatch must not carry out the outer one's queued removal of A
  // while the outer walk still stands at B: C would be skipped.
  EXPECT_EQ(dispatched(), "ABABCDCD");
  EXPECT_EQ(signal->dispatchDepth, 0);
  EXPECT_EQ(dispatched(), "BCD");
}

TEST_F(CvxSignalTest, ARemovalAfterANestedDispatchStillWaitsForTheOuterWalk) {
  addAll();
  b.then = [&] {
    b.then = nullptr;
    signal->dispatch();
    // The depth is back at 1, not 0, so this is queued. Done at once, it would move C into B's
    // place at index 1, and the walk, going on at index 2, would reach D.
    signal->remove(of(a));  // the outer walk is still running
  };
  EXPECT_EQ(dispatched(), "ABABCDCD");
  EXPECT_EQ(dispatched(), "BCD");
}

TEST_F(CvxSignalTest, AThrowingListenerEndsTheDispatchAndQueuedRemovalsWaitForTheNextOne) {
  addAll();
  a.then = [&] {
    a.then = nullptr;
    signal->remove(of(b));
  };
  bool fail = true;
  c.then = [&] {
    if (fail) throw runtime::Exception(runtime::Dyn("boom"));
  };
  trace.clear();
  EXPECT_THROW(signal->dispatch(), runtime::Exception);
  EXPECT_EQ(trace, "ABC");
  EXPECT_EQ(signal->dispatchDepth, 0);
  // The throw leaves the queue as it is but must still bring the depth back to 0, or later
  // removals would wait as if a dispatch were running. B is therefore called once more and leaves
  // after the next full dispatch.
  EXPECT_EQ(signal->pendingRemove->length(), 1);
  fail = false;
  EXPECT_EQ(dispatched(), "ABCD");
  EXPECT_EQ(dispatched(), "ACD");
}

TEST_F(CvxSignalTest, ADispatchWithoutListenersMakesNoNewArray) {
  // Held here so that its address cannot be reused, which makes the later comparison by pointer
  // reliable. With nothing queued the array is kept; carrying out a removal puts a new empty one
  // in its place.
  auto pending = signal->pendingRemove;
  signal->dispatch();
  EXPECT_EQ(signal->pendingRemove, pending);
  signal->add(of(a));
  a.then = [&] { signal->remove(of(a)); };
  signal->dispatch();
  EXPECT_NE(signal->pendingRemove, pending);
  EXPECT_TRUE(signal->pendingRemove->empty());
}

TEST_F(CvxSignalTest, DestroyNullsEveryRecordAndBothListsAndLaterUseIsHarmless) {
  addAll();
  // Fetched first, since the list is null after destroy.
  auto first = signal->getHandler(of(a));
  auto last = signal->getHandler(of(d));
  signal->destroy();
  EXPECT_EQ(first->listener, nullptr);
  EXPECT_EQ(last->listener, nullptr);
  EXPECT_EQ(signal->handlers, nullptr);
  EXPECT_EQ(signal->pendingRemove, nullptr);
  signal->add(of(a));
  signal->remove(of(a));
  EXPECT_EQ(dispatched(), "");
}

TEST_F(CvxSignalTest, DestroyDuringADispatchEndsItQuietly) {
  addAll();
  // The walk stands at B when the list goes away, so C and D are not called, and the depth still
  // returns to 0.
  b.then = [&] { signal->destroy(); };
  EXPECT_EQ(dispatched(), "AB");
  EXPECT_EQ(signal->dispatchDepth, 0);
}

TEST(CvxSignalValues, AreHandedToEveryListenerUnchangedAndInOrder) {
  std::string seen;
  auto one = runtime::make<CvxSignal1<std::string>>();
  one->add([&](std::string s) { seen += s + ";"; });
  one->dispatch("x");
  auto two = runtime::make<CvxSignal2<int32_t, int32_t>>();
  two->add([&](int32_t w, int32_t h) { seen += std::to_string(w) + "x" + std::to_string(h) + ";"; });
  two->dispatch(1920, 1080);
  auto three = runtime::make<CvxSignal3<int32_t, std::string, double>>();
  auto listener = CvxSignal3<int32_t, std::string, double>::Listener(
      [&](int32_t i, std::string s, double d) { seen += std::to_string(i) + s + std::to_string(d) + ";"; });
  three->add(listener);
  three->add([&](int32_t, std::string, double) { seen += "second;"; });
  three->dispatch(7, "-", 0.5);
  // std::to_string writes a double with six decimals, hence 0.500000.
  EXPECT_EQ(seen, "x;1920x1080;7-0.500000;second;");
}

} // namespace
