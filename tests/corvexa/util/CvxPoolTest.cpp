/*
 * Checks a pool that works as a stack: _count tells how many entries can be taken, get lowers it
 * without shrinking the storage, and put raises it. Entries above the count are stale leftovers.
 */
#include <gtest/gtest.h>

#include "corvexa/util/CvxPool.h"
#include "runtime/Make.h"

namespace {

using corvexa::util::CvxPool;

struct Pooled : runtime::Object {
  int destroyed = 0;
  void destroy() { destroyed++; }
};
struct NotPooled : runtime::Object {};

std::shared_ptr<CvxPool<Pooled>> makePool() {
  return runtime::make<CvxPool<Pooled>>(runtime::ClassRegistry::add<Pooled>("test.pool.Pooled"));
}

TEST(CvxPool, HandsOutTheMostRecentlyReturnedFirstThenMakesNewOnes) {
  auto pool = makePool();
  auto a = runtime::make<Pooled>();
  auto b = runtime::make<Pooled>();
  pool->putUnsafe(a);
  pool->putUnsafe(b);
  EXPECT_EQ(pool->_count, 2);
  EXPECT_EQ(pool->get(), b);
  EXPECT_EQ(pool->get(), a);
  auto fresh = pool->get();
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  EXPECT_EQ(pool->_count, 0);
  EXPECT_EQ(pool->_pool.length(), 2);  // storage only grows
}

TEST(CvxPool, PutDestroysAndCountsAnObjectOnceWhileUnsafePutDoesNot) {
  auto pool = makePool();
  auto a = runtime::make<Pooled>();
  pool->put(a);
  // The second put finds the object among the available entries and neither counts nor destroys it
  // again.
  pool->put(a);
  EXPECT_EQ(pool->_count, 1);
  EXPECT_EQ(a->destroyed, 1);
  pool->putUnsafe(a);
  EXPECT_EQ(pool->_count, 2);  // two owners would now get the same object: why only guarded code calls it
}

TEST(CvxPool, AnEntryAboveTheCountIsNotAvailableSoPutStoresItAgain) {
  auto pool = makePool();
  auto a = runtime::make<Pooled>();
  pool->put(a);
  EXPECT_EQ(pool->get(), a);
  // The slot still holds the object from before, but the count is 0, so this must be taken as a
  // new return.
  pool->put(a);
  EXPECT_EQ(pool->_count, 1);
  pool->put(nullptr);
  pool->putUnsafe(nullptr);
  EXPECT_EQ(pool->_count, 1);
}

TEST(CvxPool, AClassValueOfAnotherClassOrNoneGivesNull) {
  // The pool creates from the class value it was given; a NotPooled cannot be handed out as a
  // Pooled, so get returns null.
  auto other = runtime::make<CvxPool<Pooled>>(runtime::ClassRegistry::add<NotPooled>("test.pool.NotPooled"));
  EXPECT_EQ(other->get(), nullptr);
  auto none = runtime::make<CvxPool<Pooled>>(nullptr);
  EXPECT_EQ(none->get(), nullptr);
}

} // namespace
