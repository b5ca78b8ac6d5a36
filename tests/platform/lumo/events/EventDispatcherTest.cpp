/*
 * Checks the dispatcher through its public calls: listeners are added, an event is dispatched, and
 * a string or counter they write to shows who ran and in what order. The cases cover equality of
 * listeners, priorities, changes made while a dispatch runs, cancelling, exceptions and capture.
 * Each test makes its own dispatcher, so no listener carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumo/events/EventDispatcher.h"
#include "runtime/Make.h"

using lumo::events::Event;
using lumo::events::EventDispatcher;
using lumo::events::Listener;
using runtime::make;

namespace {

struct Recorder {
  std::vector<std::string> calls;
  void onA(Event&) { calls.push_back("a"); }
  void onB(Event&) { calls.push_back("b"); }
};

// Each bind call builds a new Listener, so equality has to rest on the object and method bound.
// Were it by identity, the second add would give two calls and the remove, made with a third
// Listener, would find nothing.
TEST(EventDispatcher, TheSameBoundMethodIsOneListener) {
  auto dispatcher = make<EventDispatcher>();
  Recorder recorder;
  dispatcher->addEventListener("ping", Listener::bind(&recorder, &Recorder::onA));
  dispatcher->addEventListener("ping", Listener::bind(&recorder, &Recorder::onA));
  dispatcher->dispatchEvent(make<Event>("ping"));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"a"}));
  dispatcher->removeEventListener("ping", Listener::bind(&recorder, &Recorder::onA));
  EXPECT_FALSE(dispatcher->hasEventListener("ping"));
  dispatcher->dispatchEvent(make<Event>("ping"));
  EXPECT_EQ(recorder.calls.size(), 1u);
}

// Two lambdas with the same body are still two listeners, while a copy stands for its original.
// Three adds give two calls, and removing through the copy takes out the original, so the next
// dispatch brings the count to 3, not 4.
TEST(EventDispatcher, AClosureEqualsOnlyItsOwnCopies) {
  auto dispatcher = make<EventDispatcher>();
  int calls = 0;
  Listener first([&](Event&) { ++calls; });
  Listener same = first;
  Listener other([&](Event&) { ++calls; });
  dispatcher->addEventListener("ping", first);
  dispatcher->addEventListener("ping", same);
  dispatcher->addEventListener("ping", other);
  dispatcher->dispatchEvent(make<Event>("ping"));
  EXPECT_EQ(calls, 2);
  dispatcher->removeEventListener("ping", same);
  dispatcher->dispatchEvent(make<Event>("ping"));
  EXPECT_EQ(calls, 3);
}

TEST(EventDispatcher, PriorityThenRegistrationOrder) {
  auto dispatcher = make<EventDispatcher>();
  std::string order;
  dispatcher->addEventListener("x", Listener([&](Event&) { order += "1"; }));
  dispatcher->addEventListener("x", Listener([&](Event&) { order += "2"; }), false, 5);
  dispatcher->addEventListener("x", Listener([&](Event&) { order += "3"; }));
  dispatcher->addEventListener("x", Listener([&](Event&) { order += "4"; }), false, 5);
  dispatcher->dispatchEvent(make<Event>("x"));
  // Higher priority first, and equal priorities in the order added: 2 and 4 at priority 5, then 1
  // and 3 at the default.
  EXPECT_EQ(order, "2413");
}

TEST(EventDispatcher, ChangesDuringADispatchFollowTheSnapshot) {
  auto dispatcher = make<EventDispatcher>();
  std::string order;
  Listener late([&](Event&) { order += "late"; });
  Listener second([&](Event&) { order += "second"; });
  // Captured by reference: a shared pointer held by value here would be owned by the dispatcher it
  // points to, and neither would be freed.
  dispatcher->addEventListener("x", Listener([&](Event&) {
                                 order += "first;";
                                 dispatcher->removeEventListener("x", second);
                                 dispatcher->addEventListener("x", late);
                               }));
  dispatcher->addEventListener("x", second);
  dispatcher->dispatchEvent(make<Event>("x"));
  EXPECT_EQ(order, "first;");
  order.clear();
  // The first listener adds late once more during this dispatch, but it is already there, so it
  // runs only once.
  dispatcher->dispatchEvent(make<Event>("x"));
  EXPECT_EQ(order, "first;late");
}

TEST(EventDispatcher, TargetsStopsAndDefaults) {
  auto dispatcher = make<EventDispatcher>();
  int after = 0;
  dispatcher->addEventListener("x", Listener([&](Event& e) {
                                 EXPECT_EQ(e.get_target(), dispatcher);
                                 EXPECT_EQ(e.get_currentTarget(), dispatcher);
                                 e.preventDefault();
                                 e.stopImmediatePropagation();
                               }));
  dispatcher->addEventListener("x", Listener([&](Event&) { ++after; }));
  // The event is cancelable (third argument), so preventDefault makes dispatchEvent return false.
  EXPECT_FALSE(dispatcher->dispatchEvent(make<Event>("x", false, true)));
  EXPECT_EQ(after, 0);
  // A default that cannot be prevented stays.
  EXPECT_TRUE(dispatcher->dispatchEvent(make<Event>("x", false, false)));
}

TEST(EventDispatcher, AListenersExceptionEndsTheDispatch) {
  auto dispatcher = make<EventDispatcher>();
  int after = 0;
  dispatcher->addEventListener("x", Listener([](Event&) { throw std::runtime_error("boom"); }));
  dispatcher->addEventListener("x", Listener([&](Event&) { ++after; }));
  EXPECT_THROW(dispatcher->dispatchEvent(make<Event>("x")), std::runtime_error);
  EXPECT_EQ(after, 0);
  // Another type on the same dispatcher: the exception must leave nothing behind that blocks later
  // dispatches.
  dispatcher->addEventListener("y", Listener([&](Event&) { ++after; }));
  dispatcher->dispatchEvent(make<Event>("y"));
  EXPECT_EQ(after, 1);
}

TEST(EventDispatcher, CaptureListenersAreKeptApartAndNeverCalled) {
  auto dispatcher = make<EventDispatcher>();
  int calls = 0;
  Listener listener([&](Event&) { ++calls; });
  dispatcher->addEventListener("x", listener, true);
  dispatcher->dispatchEvent(make<Event>("x"));
  EXPECT_EQ(calls, 0);
  dispatcher->addEventListener("x", listener);
  // Takes out only the capture registration; the plain one still runs, for one call.
  dispatcher->removeEventListener("x", listener, true);
  dispatcher->dispatchEvent(make<Event>("x"));
  EXPECT_EQ(calls, 1);
}

} // namespace
