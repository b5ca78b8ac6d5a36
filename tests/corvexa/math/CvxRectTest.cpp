/*
 * Checks how rectangles move through their pool, how they intersect and hold points, and what a
 * new matrix contains. The pool works as a stack shared by the tests: put adds on top, and get,
 * getWeak and an intersection without a given result take from there. Ownership differs by call:
 * intersection puts a weak argument back, pointInCvxRect does not.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvexa/math/CvxMath.h"
#include "corvexa/math/CvxMatrix.h"
#include "corvexa/math/CvxRect.h"
#include "runtime/Make.h"

namespace {

using corvexa::math::CvxMath;
using corvexa::math::CvxMatrix;
using corvexa::math::CvxRect;

// Compares exactly; a failure is reported at these lines, not at the caller's.
void expectRect(const CvxRect::Ptr& r, double x, double y, double width, double height) {
  EXPECT_EQ(r->x, x);
  EXPECT_EQ(r->y, y);
  EXPECT_EQ(r->width, width);
  EXPECT_EQ(r->height, height);
}

TEST(CvxRect, PoolHandsBackTheLastPutRectangleOnceOnly) {
  auto a = CvxRect::get(1, 2, 3, 4);
  auto b = CvxRect::get();
  a->put();
  b->put();
  int32_t count = CvxRect::_pool()->_count;
  // A second put must not count, or the same rectangle could be handed out twice.
  b->put();
  EXPECT_EQ(CvxRect::_pool()->_count, count);
  EXPECT_EQ(CvxRect::get(5, 6, 7, 8), b);
  auto again = CvxRect::getWeak(9, 9, 1, 1);
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->_weak);
  expectRect(again, 9, 9, 1, 1);
  b->put();
  again->put();
  EXPECT_FALSE(again->_weak);
}

TEST(CvxRect, IntersectionOfTouchingRectanglesIsAZeroedPoolRectangle) {
  auto stale = CvxRect::get(1, 1, 1, 1);
  stale->put();  // a pooled rectangle keeps its old values until handed out
  // Made outside the pool, so stale stays on top for the result.
  auto r = runtime::make<CvxRect>(0, 0, 10, 10);
  auto result = r->intersection(runtime::make<CvxRect>(10, 0, 5, 5));
  EXPECT_EQ(result, stale);
  expectRect(result, 0, 0, 0, 0);
  EXPECT_FALSE(result->_inPool);
  expectRect(r->intersection(runtime::make<CvxRect>(5, 5, 10, 10)), 5, 5, 5, 5);
  // From y = -3 the height 20 reaches 17; cut to 0..10 that leaves a height of 10.
  expectRect(r->intersection(runtime::make<CvxRect>(2, -3, 4, 20)), 2, 0, 4, 10);
  expectRect(r->intersection(runtime::make<CvxRect>(0, 10, 5, 5)), 0, 0, 0, 0);
}

TEST(CvxRect, IntersectionWritesIntoTheGivenResultAndPutsBackOnlyAWeakArgument) {
  auto r = runtime::make<CvxRect>(0, 0, 10, 10);
  auto result = runtime::make<CvxRect>(7, 7, 7, 7);
  auto weak = CvxRect::getWeak(20, 20, 1, 1);
  EXPECT_EQ(r->intersection(weak, result), result);
  expectRect(result, 7, 7, 7, 7);  // no overlap leaves it as it was
  EXPECT_TRUE(weak->_inPool);
  auto weakResult = CvxRect::getWeak(0, 0, 0, 0);
  // Spans x -5 to 3 and y 2 to 5, so the overlap with r is 0, 2, 3, 3.
  auto weakArg = CvxRect::getWeak(-5, 2, 8, 3);
  r->intersection(weakArg, weakResult);
  expectRect(weakResult, 0, 2, 3, 3);
  EXPECT_TRUE(weakArg->_inPool);
  EXPECT_FALSE(weakResult->_inPool);
  EXPECT_TRUE(weakResult->_weak);
  weakResult->put();
}

TEST(CvxMath, PointInRectCountsEveryEdgeAsInside) {
  auto rect = runtime::make<CvxRect>(0, 0, 10, 5);
  struct Case {
    double x, y;
    bool inside;
  };
  // Ordered comparisons with NaN are false, so a NaN coordinate counts as outside.
  for (Case c : {Case{10, 5, true}, Case{0, 0, true}, Case{10.000001, 5, false}, Case{5, -0.1, false},
                 Case{NAN, 1, false}, Case{1, NAN, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(CvxMath::pointInCvxRect(c.x, c.y, rect), c.inside);
  }
  auto weak = CvxRect::getWeak(0, 0, 1, 1);
  EXPECT_TRUE(CvxMath::pointInCvxRect(0.5, 0.5, weak));
  EXPECT_TRUE(weak->_weak);  // the owner keeps it
  EXPECT_FALSE(weak->_inPool);
  weak->put();
}

TEST(CvxMatrix, DefaultsFillWhatIsNotGiven) {
  auto identity = runtime::make<CvxMatrix>();
  // One argument sets only a; the other five keep the identity values.
  auto scaled = runtime::make<CvxMatrix>(2.0);
  for (auto [m, a] : {std::pair{identity, 1.0}, std::pair{scaled, 2.0}}) {
    EXPECT_EQ(m->a, a);
    EXPECT_EQ(m->b, 0);
    EXPECT_EQ(m->c, 0);
    EXPECT_EQ(m->d, 1);
    EXPECT_EQ(m->tx, 0);
    EXPECT_EQ(m->ty, 0);
  }
}

} // namespace
