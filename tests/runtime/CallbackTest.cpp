/*
 * Checks when two Callbacks count as the same listener and what calling one does. Bound methods
 * match by object and method, plain functions by function, and closures only with their own
 * copies.
 */
#include "runtime/Callback.h"

#include <gtest/gtest.h>

#include "runtime/Exception.h"

namespace {

using runtime::Callback;

struct Counter {
  int calls = 0;
  void hit() { ++calls; }
  void other() {}
};

int freeFunction(int x) { return x + 1; }
int otherFunction(int x) { return x - 1; }

TEST(Callback, TwoBindingsOfOneMethodToOneObjectAreTheSameListener) {
  Counter a, b;
  auto first = Callback<void()>::bind(&a, &Counter::hit);
  auto second = Callback<void()>::bind(&a, &Counter::hit);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(first == Callback<void()>::bind(&b, &Counter::hit));
  EXPECT_FALSE(first == Callback<void()>::bind(&a, &Counter::other));
  first();
  EXPECT_EQ(a.calls, 1);
}

TEST(Callback, FunctionsAndClosuresHaveTheirOwnIdentity) {
  Callback<int(int)> f1(&freeFunction), f2(&freeFunction), g(&otherFunction);
  EXPECT_EQ(f1, f2);
  EXPECT_FALSE(f1 == g);
  EXPECT_EQ(f1(1), 2);
  Callback<int(int)> closure([](int x) { return x * 2; });
  Callback<int(int)> copy = closure;
  Callback<int(int)> lookalike([](int x) { return x * 2; });
  EXPECT_EQ(closure, copy);
  // The code of both lambdas is alike, but each was wrapped separately, and only a copy shares the
  // identity.
  EXPECT_FALSE(closure == lookalike);
  EXPECT_EQ(Callback<void()>(), Callback<void()>(nullptr));
}

TEST(Callback, SharedTargetsAreNotKeptAliveAndNullCallsThrow) {
  auto counter = std::make_shared<Counter>();
  auto callback = Callback<void()>::bind(counter, &Counter::hit);
  callback();
  EXPECT_EQ(counter->calls, 1);
  // The callback did not keep the Counter alive, so this destroys it; calling afterwards must
  // return quietly, unlike calling an empty Callback.
  counter.reset();
  EXPECT_NO_THROW(callback());
  EXPECT_THROW(Callback<void()>()(), runtime::Exception);
}

} // namespace
