/*
 * Runs computeVelocity over a table of single steps and compares each result with a value worked
 * out by hand. NaN input is checked after the loop, because NaN compares unequal even to itself
 * and an equality table cannot hold it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "corvexa/math/CvxVelocity.h"

namespace {

using corvexa::math::CvxVelocity;

struct VelocityCase {
  const char* what;
  double velocity, acceleration, drag, max, elapsed;
  double expected;
};

// Worked by hand: 600 over 1/60 s adds 10 to rest, and 60 over 1 s takes 5 to 65 with the drag of
// 1000 left out. Drag 2 over 1 s exceeds a speed of 1, so both directions end at 0.
TEST(CvxVelocity, FollowsAccelerationDragAndTheCap) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const VelocityCase cases[] = {
      {"acceleration from rest", 0, 600, 0, 10000, 1.0 / 60, 10},
      {"acceleration wins over drag", 5, 60, 1000, 10000, 1, 65},
      {"drag slows", 30, 0, 100, 10000, 1.0 / 60, 30 - 100.0 / 60},
      {"drag slows a leftward motion", -30, 0, 60, 10000, 0.5, -0},
      {"drag stops exactly, never reverses", 1, 0, 2, 10000, 1, 0},
      {"drag stops a leftward motion too", -1, 0, 2, 10000, 1, 0},
      {"no acceleration, no drag", 7, 0, 0, 10000, 1, 7},
      {"cap above", 5, 100, 0, 8, 1, 8},
      {"cap below", 0, -9, 0, 8, 1, -8},
      {"max 0 means no cap", 0, 50000, 0, 0, 1, 50000},
      {"a negative max is taken as it stands", 20, 0, 0, -8, 1, -8},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(CvxVelocity::computeVelocity(c.velocity, c.acceleration, c.drag, c.max, c.elapsed), c.expected)
        << c.what;
  }
  // NaN counts as non-zero: a NaN acceleration makes the velocity NaN, a NaN drag leaves it at 0.
  EXPECT_TRUE(std::isnan(CvxVelocity::computeVelocity(3, nan, 0, 10, 1)));
  EXPECT_EQ(CvxVelocity::computeVelocity(3, 0, nan, 10, 1), 0);
}

} // namespace
