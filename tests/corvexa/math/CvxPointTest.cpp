/*
 * Checks the point pool, the point arithmetic and the callback points. get and getWeak take the
 * last returned point from the pool, put returns it, and the methods tried here with a weak
 * argument put that argument back themselves after use. The pool is static and shared by the
 * tests, so they compare its _count with a value read shortly before and do not expect an absolute
 * size. The rotation and angle cases pin the results of approximations, so an exact sine or
 * arctangent would fail them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "corvexa/math/CvxCallbackPoint.h"
#include "corvexa/math/CvxPoint.h"
#include "runtime/Make.h"

namespace {

using corvexa::math::CvxCallbackPoint;
using corvexa::math::CvxPoint;

// Last points in the pool, most recent first.
bool onTopOfPool(const CvxPoint::Ptr& point) {
  // The top of the pool is at _count - 1; testing _count first keeps an empty pool from being read
  // at -1.
  const auto& pool = CvxPoint::_pool();
  return pool->_count > 0 && pool->_pool.get(pool->_count - 1) == point;
}

TEST(CvxPoint, GetReusesTheLastPutPointResetToTheNewValues) {
  auto old = CvxPoint::get(7, 8);
  old->put();
  int32_t count = CvxPoint::_pool()->_count;
  old->put();  // a second put counts once
  EXPECT_EQ(CvxPoint::_pool()->_count, count);
  EXPECT_TRUE(old->_inPool);
  auto point = CvxPoint::get(3, 4);
  EXPECT_EQ(point, old);
  EXPECT_EQ(point->x, 3);
  EXPECT_EQ(point->y, 4);
  EXPECT_FALSE(point->_inPool);
  EXPECT_FALSE(point->_weak);
  EXPECT_EQ(CvxPoint::_pool()->_count, count - 1);
  point->put();
}

TEST(CvxPoint, AWeakArgumentGoesBackAfterTheOneCallAndOnlyOnce) {
  struct Case {
    const char* name;
    void (*consume)(const CvxPoint::Ptr& self, const CvxPoint::Ptr& arg);
  };
  const std::vector<Case> cases = {
      {"addPoint", [](const CvxPoint::Ptr& p, const CvxPoint::Ptr& a) { p->addPoint(a); }},
      {"subtractPoint", [](const CvxPoint::Ptr& p, const CvxPoint::Ptr& a) { p->subtractPoint(a); }},
      {"distanceTo", [](const CvxPoint::Ptr& p, const CvxPoint::Ptr& a) { p->distanceTo(a); }},
      {"rotate", [](const CvxPoint::Ptr& p, const CvxPoint::Ptr& a) { p->rotate(a, 30); }},
      {"angleBetween", [](const CvxPoint::Ptr& p, const CvxPoint::Ptr& a) { p->angleBetween(a); }},
  };
  auto self = runtime::make<CvxPoint>(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto weak = CvxPoint::getWeak(2, 3);
    EXPECT_TRUE(weak->_weak);
    // Read after getWeak has taken its point, so giving that point back makes count + 1.
    int32_t count = CvxPoint::_pool()->_count;
    c.consume(self, weak);
    EXPECT_TRUE(weak->_inPool);
    EXPECT_FALSE(weak->_weak);
    EXPECT_TRUE(onTopOfPool(weak));
    EXPECT_EQ(CvxPoint::_pool()->_count, count + 1);
    // The first call cleared _weak, so the second treats the point as an ordinary one.
    c.consume(self, weak);  // nothing goes back twice
    EXPECT_EQ(CvxPoint::_pool()->_count, count + 1);

    auto owned = CvxPoint::get(2, 3);
    EXPECT_EQ(owned, weak);  // the pool hands the returned point out first
    c.consume(self, owned);
    EXPECT_FALSE(owned->_inPool);
    EXPECT_EQ(CvxPoint::_pool()->_count, count);
    owned->put();
    // Takes the point out again and drops it, which brings the pool back to count before the next
    // case.
    CvxPoint::get();
  }
}

TEST(CvxPoint, AWeakCallbackPointStaysWeakAndOutsideThePool) {
  auto point = runtime::make<CvxCallbackPoint>(CvxCallbackPoint::Listener());
  point->_weak = true;
  int32_t count = CvxPoint::_pool()->_count;
  runtime::make<CvxPoint>()->addPoint(point);
  EXPECT_TRUE(point->_weak);
  EXPECT_FALSE(point->_inPool);
  EXPECT_EQ(CvxPoint::_pool()->_count, count);
}

TEST(CvxPoint, ArithmeticAndDistance) {
  auto p = runtime::make<CvxPoint>(1, 2);
  p->addPoint(runtime::make<CvxPoint>(10, 20));
  EXPECT_EQ(p->x, 11);
  EXPECT_EQ(p->y, 22);
  p->subtractPoint(runtime::make<CvxPoint>(1, 30));
  EXPECT_EQ(p->x, 10);
  EXPECT_EQ(p->y, -8);
  EXPECT_EQ(runtime::make<CvxPoint>()->distanceTo(runtime::make<CvxPoint>(3, 4)), 5);
  EXPECT_THROW(p->addPoint(nullptr), runtime::Exception);
}

TEST(CvxPoint, AngleBetweenIsABearingFromAnApproximateArctangent) {
  struct Case {
    double x, y, angle;
  };
  // A bearing runs clockwise from straight up, with y growing downwards: (1, 0) is 90 and (-1, 0)
  // is -90. Off the eight main directions the values are approximate: the exact bearing of (2, -1)
  // is about 63.4, but 60 is expected.
  const std::vector<Case> cases = {
      {0, -1, 0}, {1, 0, 90},   {0, 1, 180},   {-1, 0, -90}, {1, -1, 45},
      {2, -1, 60}, {0, 0, 0},   {-3, 2, -126}, {-1, -1, -45}, {3, 7, 153},
  };
  auto origin = runtime::make<CvxPoint>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(origin->angleBetween(runtime::make<CvxPoint>(c.x, c.y)), c.angle);
  }
  auto from = runtime::make<CvxPoint>(5, 5);
  // Only the difference counts: (7, 4) - (5, 5) = (2, -1), which is 60 in the table.
  EXPECT_EQ(from->angleBetween(runtime::make<CvxPoint>(7, 4)), 60);
}

TEST(CvxPoint, RotateGivesThePolynomialSineResultsToTheLastBit) {
  struct Case {
    double x, y, pivotX, pivotY, angle, resultX, resultY;
  };
  // Hex literals hold each bit and EXPECT_EQ allows no tolerance, so even a reordered sum can fail
  // here. At -30 degrees x is about 0.8667, while the true cosine is about 0.8660. Full turns drop
  // out: 720.5 lands close to where 0.5 would. The last case turns the offset (3, 4) around the
  // pivot (2, -1) and adds the pivot back.
  const std::vector<Case> cases = {
      {1, 0, 0, 0, 0, 1, 0},
      {1, 0, 0, 0, 90, -0x1.8c193fff3a4d0p-32, 1},  // not exactly 0
      {1, 0, 0, 0, 45, 0x1.6a6666646c188p-1, 0x1.6a666666a4b08p-1},
      {1, 0, 0, 0, -30, 0x1.bbbbbbbcd7222p-1, -0x1.0000000033038p-1},
      {1, 0, 0, 0, 200, -0x1.e14edf3220bd7p-1, -0x1.5d7afa767c36cp-2},
      {1, 0, 0, 0, 720.5, 0x1.fffb0b5c02ba8p-1, 0x1.1a4a4fc38509ep-7},
      {1, 0, 0, 0, -1000, 0x1.6169d77c25277p-3, 0x1.f8463bb16d28bp-1},
      {5, 3, 2, -1, 33, 0x1.2b5c83d4da4ccp+1, 0x1.fefa1a0ba2594p+1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    auto p = runtime::make<CvxPoint>(c.x, c.y);
    EXPECT_EQ(&p->rotate(runtime::make<CvxPoint>(c.pivotX, c.pivotY), c.angle), p.get());
    EXPECT_EQ(p->x, c.resultX);
    EXPECT_EQ(p->y, c.resultY);
  }
}

TEST(CvxCallbackPoint, OneCallbackServesAllThreeAndFiresAfterEachChange) {
  std::vector<std::string> seen;
  auto point = runtime::make<CvxCallbackPoint>(CvxCallbackPoint::Listener([&](CvxPoint::Ptr p) {
    seen.push_back(std::to_string(static_cast<int>(p->x)) + "," + std::to_string(static_cast<int>(p->y)));
  }));
  EXPECT_TRUE(seen.empty());  // construction's set runs before the callbacks are stored
  // set reports x, then y, then both, so the first call sees the new x with the old y.
  point->set(1, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"1,0", "1,2", "1,2"}));
  seen.clear();
  point->set_x(5);
  EXPECT_EQ(seen, (std::vector<std::string>{"5,2"}));
  seen.clear();
  point->addPoint(runtime::make<CvxPoint>(1, 1));  // setters, not set: no xy call
  EXPECT_EQ(seen, (std::vector<std::string>{"6,2", "6,3"}));
  seen.clear();
  // put leaves a callback point out of the pool, and destroy is what silences its callbacks.
  point->put();
  EXPECT_FALSE(point->_inPool);
  point->destroy();
  point->set(0, 0);
  EXPECT_TRUE(seen.empty());
}

TEST(CvxCallbackPoint, SeparateCallbacksFireForTheirOwnChange) {
  std::string order;
  auto point = runtime::make<CvxCallbackPoint>(CvxCallbackPoint::Listener([&](CvxPoint::Ptr) { order += "x"; }),
                                               CvxCallbackPoint::Listener([&](CvxPoint::Ptr) { order += "y"; }),
                                               CvxCallbackPoint::Listener([&](CvxPoint::Ptr) { order += "*"; }));
  point->set(1, 1);
  point->set_y(2);
  // set(1, 1) gives x, y and *, and set_y adds only y.
  EXPECT_EQ(order, "xy*y");
}

} // namespace
