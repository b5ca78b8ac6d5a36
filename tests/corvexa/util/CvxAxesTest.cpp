/*
 * Pins the number, name and lookup of the axis values: lookup by name is exact and case-sensitive,
 * and an unknown name or an extra argument throws instead of giving a default.
 */
#include <gtest/gtest.h>

#include "corvexa/util/CvxAxes.h"

namespace {

using corvexa::util::CvxAxes;
using corvexa::util::cvxAxesFromName;

TEST(CvxAxes, ValuesAreFoundByConstructorNameOnly) {
  EXPECT_EQ(static_cast<int>(CvxAxes::X), 0);
  EXPECT_EQ(static_cast<int>(CvxAxes::Y), 1);
  EXPECT_EQ(static_cast<int>(CvxAxes::XY), 2);
  EXPECT_EQ(cvxAxesFromName("XY"), CvxAxes::XY);
  EXPECT_EQ(corvexa::util::cvxAxesName(CvxAxes::Y), "Y");
  EXPECT_ANY_THROW(cvxAxesFromName("Z"));
  EXPECT_ANY_THROW(cvxAxesFromName("x"));
  EXPECT_ANY_THROW(cvxAxesFromName("X", 1));  // the constructors take no arguments
}

} // namespace
