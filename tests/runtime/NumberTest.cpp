/*
 * Checks number conversion and 32-bit arithmetic at their edges: text to and from numbers,
 * wrapping, truncation and remainder. The text tests run under a fixture that makes the comma the
 * decimal separator, so a conversion that consulted the global locale would show up. The
 * arithmetic tests need no locale and use plain tests.
 */
#include "runtime/Number.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

#include <gtest/gtest.h>

#include "runtime/Exception.h"

namespace {

// Built on the classic locale, this facet gives C++ streams a comma even where no German locale is
// installed.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

class GermanLocale : public ::testing::Test {
protected:
  void SetUp() override {
    // Copied into a string because a later setlocale call may overwrite the text it returns.
    saved_ = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // The locale owns the facet and deletes it. Having no name, it leaves the C locale set above
    // alone.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  }
  void TearDown() override {
    std::setlocale(LC_ALL, saved_.c_str());
    std::locale::global(std::locale::classic());
  }
  std::string saved_;
};

TEST_F(GermanLocale, FloatsPrintAsPercent15gInTheCLocale) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {5000.000000000002, "5000"},
      {132.53333333333333, "132.533333333333"},
      {2.77555756156289e-17, "2.77555756156289e-17"},
      {1e21, "1e+21"},
      {-0.0, "-0"},
      {0.7, "0.7"},
      {1.0, "1"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  // Fifteen significant digits drop the tail of 5000.000000000002, which would need sixteen.
  for (const auto& c : cases) EXPECT_EQ(runtime::formatFloat(c.value), c.text) << c.text;
}

TEST_F(GermanLocale, NumbersParseWithADot) {
  EXPECT_EQ(runtime::parseFloat("1.5"), 1.5);
  EXPECT_FALSE(runtime::parseFloat("1,5"));
  EXPECT_FALSE(runtime::parseFloat(""));
  EXPECT_EQ(runtime::parseInt("-42"), -42);
  EXPECT_FALSE(runtime::parseInt("12abc"));
  // Too large for 32 bits: parsing refuses it, whereas arithmetic wraps.
  EXPECT_FALSE(runtime::parseInt("99999999999"));
}

TEST(Number, IntegersWrapAt32Bits) {
  EXPECT_EQ(runtime::wrapAdd(2147483647, 1), -2147483647 - 1);
  EXPECT_EQ(runtime::wrapSub(-2147483647 - 1, 1), 2147483647);
  EXPECT_EQ(runtime::wrapMul(65536, 65536), 0);
  EXPECT_EQ(runtime::formatInt(runtime::wrapAdd(2147483647, 1)), "-2147483648");
}

TEST(Number, FloatToIntTruncatesWrapsAndZeroesNonFinite) {
  const struct {
    double value;
    int32_t expected;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {1e10, 1410065408},
      {-1e10, -1410065408},
      {-2.5, -2},
      {2.9999, 2},
      {2147483648.0, -2147483647 - 1},
      {4294967295.0, -1},
      {-0.5, 0},
      {2147483647.9, 2147483647},  // the edges of the range converted inline
      {-2147483648.9, -2147483647 - 1},
      {-2147483649.0, 2147483647},
  };
  // Truncation comes first, then reduction modulo 2^32: 1e10 - 2 * 4294967296 = 1410065408.
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::toInt(c.value), c.expected) << c.value;
    EXPECT_EQ(runtime::toIntWrapped(c.value), c.expected) << c.value;  // the general road agrees
  }
}

TEST(Number, RemainderKeepsTheDividendsSignAndRefusesZero) {
  EXPECT_EQ(runtime::imod(7, 3), 1);
  EXPECT_EQ(runtime::imod(-7, 3), -1);
  EXPECT_EQ(runtime::imod(7, -3), 1);
  // The quotient 2147483648 does not fit in 32 bits, so a bare % would be undefined here.
  EXPECT_EQ(runtime::imod(-2147483647 - 1, -1), 0);
  try {
    runtime::imod(1, 0);
    FAIL() << "no error";
  } catch (const runtime::Exception& error) {
    EXPECT_STREQ(error.what(), "Mod by 0 Error.");
  }
}

} // namespace
