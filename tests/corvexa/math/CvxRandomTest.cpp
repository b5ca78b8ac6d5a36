/*
 * Pins the random generator to exact results from fixed seeds. Each step replaces internalSeed
 * with internalSeed * 48271 % 2147483647, and floats, ranges, exclusions, weighted picks and
 * object picks are built on that one state, so a draw more or less shifts the results that follow.
 * For that reason several tests also check internalSeed after the call. The helper array behind
 * getObject and the runtime's own random source are static and shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "corvexa/CvxBasic.h"
#include "corvexa/CvxG.h"
#include "corvexa/math/CvxRandom.h"
#include "runtime/Make.h"
#include "runtime/Math.h"
#include "runtime/Number.h"
#include "support/WarningRecorder.h"

namespace {

using corvexa::CvxBasic;
using corvexa::math::CvxRandom;
using runtime::Array;

std::shared_ptr<CvxRandom> seeded(int32_t seed) { return runtime::make<CvxRandom>(seed); }

TEST(CvxRandom, SeedOneGivesTheMinimalStandardSequence) {
  auto random = seeded(1);
  EXPECT_EQ(random->int_(), 48271);
  int64_t previous = 48271;
  for (int i = 0; i < 50; i++) {
    int32_t next = random->int_();
    // For example 48271 * 48271 = 2330089441, which needs the 64-bit type, and less 2147483647
    // that is 182605794.
    EXPECT_EQ(next, previous * 48271 % 2147483647);
    EXPECT_EQ(random->internalSeed, next);
    previous = next;
  }
  EXPECT_EQ(random->initialSeed, 1);
  EXPECT_EQ(seeded(1)->float_(), 48271.0 / 2147483647.0);
}

TEST(CvxRandom, IntegerRangesReproduceTheSequencesInEitherBoundOrder) {
  struct Case {
    int32_t seed, min, max;
    std::vector<int32_t> results;
  };
  // A result is the lower bound plus the whole part of state / 2147483647 times the number of
  // values. From seed 1 the third draw is about 0.601: times 6 is 3.6, so 1 + 3 = 4. Reversed
  // bounds give the same results from the same seed.
  const std::vector<Case> cases = {
      {1, 1, 6, {1, 1, 4, 6, 6, 2, 4, 3}},
      {1, 6, 1, {1, 1, 4, 6, 6, 2, 4, 3}},
      {12345, 10, 20, {13, 17, 17, 20, 14, 17, 14, 14}},
      {12345, 20, 10, {13, 17, 17, 20, 14, 17, 14, 14}},
      // The widest range is computed in 64 bits: 2^32 values, not a wrapped span of 0.
      {1, INT32_MIN, INT32_MAX, {-2147387106, -1782272060, 435306125, 1681957627}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seed << ": " << c.min << ".." << c.max);
    auto random = seeded(c.seed);
    std::vector<int32_t> results;
    for (size_t i = 0; i < c.results.size(); i++) results.push_back(random->int_(c.min, c.max));
    EXPECT_EQ(results, c.results);
  }
}

TEST(CvxRandom, ExcludedValuesAreDrawnAgainAndEachRejectedDrawAdvancesTheState) {
  auto random = seeded(1);
  Array<int32_t> two{2};
  std::vector<int32_t> results;
  // The third draw, 0.601 * 3 = 1.8, gives the excluded 2, so the third result is the 3 of the
  // fourth draw.
  for (int i = 0; i < 6; i++) results.push_back(random->int_(1, 3, two));
  EXPECT_EQ(results, (std::vector<int32_t>{1, 1, 3, 3, 1, 1}));
  // An empty list still leaves the raw-state shortcut: the full range is drawn.
  auto plain = seeded(1);
  EXPECT_EQ(plain->int_(0, INT32_MAX, Array<int32_t>{}), 48271);
}

TEST(CvxRandom, EqualBoundsGiveThatValueWithoutADraw) {
  auto random = seeded(7);
  // Equal bounds win over the exclusion list, so 5 comes back although it is excluded.
  EXPECT_EQ(random->int_(5, 5, Array<int32_t>{5}), 5);
  EXPECT_EQ(random->int_(-3, -3), -3);
  EXPECT_EQ(random->float_(2, 2), 2);
  EXPECT_EQ(random->float_(2, 2, Array<double>{2}), 2);
  EXPECT_EQ(random->internalSeed, 7);
}

TEST(CvxRandom, WhenTheDrawsGiveUpTheAnswerIsAnAllowedValue) {
  // The list ends up with 20002 entries for a range of 20000 values, yet 12345 is still free, so
  // comparing lengths would wrongly report a full cover.
  Array<int32_t> allButOne{0, 20001, 7};  // values outside the range and repeats do not count against it
  for (int32_t value = 1; value <= 20000; value++)
    if (value != 12345) allButOne.push(value);
  for (int32_t seed = 1; seed <= 10; seed++) EXPECT_EQ(seeded(seed)->int_(1, 20000, allButOne), 12345) << seed;
}

TEST(CvxRandom, AnExclusionListCoveringTheRangeGivesUpWithTheLowerBoundAndSaysSoOnce) {
  testsupport::WarningRecorder warnings;
  auto random = seeded(1);
  auto reference = seeded(1);
  EXPECT_EQ(random->int_(3, 1, Array<int32_t>{1, 2, 3}), 1);
  // The reference takes the same number of plain steps, which proves how many draws are made
  // before giving up.
  for (int32_t i = 0; i < CvxRandom::MAX_EXCLUDED_DRAWS; i++) reference->int_();
  EXPECT_EQ(random->internalSeed, reference->internalSeed);
  EXPECT_EQ(random->int_(1, 3, Array<int32_t>{3, 2, 1}), 1);
  EXPECT_EQ(warnings.text(), "corvexa: every value from 1 to 3 is excluded; answering 1\n");
  // A float range one step wide has two values only.
  double next = std::nextafter(1.0, 2.0);
  EXPECT_EQ(random->float_(next, 1.0, Array<double>{1.0, next}), 1.0);
}

TEST(CvxRandom, FloatRangesSwapReversedBoundsBySumsAndDifferences) {
  // Reversed bounds are swapped by arithmetic: 0.3 + 0.1 = 0.4, 0.4 - 0.1 = 0.30000000000000004,
  // and 0.4 less that is 0.09999999999999998. A plain exchange would use slightly different
  // bounds.
  double value = seeded(1)->float_(0.3, 0.1);
  EXPECT_EQ(value, 0x1.999e506000095p-4);  // about 0.100004495587202
  EXPECT_EQ(value, 48271.0 / 2147483647.0 * (0.30000000000000004 - 0.09999999999999998) + 0.09999999999999998);
  auto random = seeded(1);
  EXPECT_EQ(random->float_(-5, 5), -4.999775220639899);
  EXPECT_EQ(random->float_(-5, 5), -4.149675508565118);
  EXPECT_EQ(random->float_(-5, 5), 1.0135260531741785);
  EXPECT_TRUE(std::isnan(seeded(1)->float_(NAN, 1)));
  EXPECT_TRUE(std::isnan(seeded(1)->float_(0, NAN, Array<double>{0.5})));
}

TEST(CvxRandom, SeedsAreBoundedToTheGeneratorsRange) {
  struct Case {
    int32_t seed, bounded;
  };
  // The state must stay within 1 to 2147483646: 0, or the modulus itself, would give 0 on each
  // following step.
  for (Case c : {Case{0, 1}, Case{-5, 1}, Case{INT32_MIN, 1}, Case{2147483647, 2147483646}, Case{99, 99}}) {
    SCOPED_TRACE(c.seed);
    auto random = seeded(c.seed);
    EXPECT_EQ(random->initialSeed, c.bounded);
    EXPECT_EQ(random->internalSeed, c.bounded);
  }
}

TEST(CvxRandom, WithoutASeedItTakesOneFromTheRuntimesSource) {
  runtime::Math::seedRandom(42);
  double r = runtime::Math::random();
  // Seeding again makes the constructor draw the same number as r.
  runtime::Math::seedRandom(42);
  auto random = runtime::make<CvxRandom>();
  int32_t expected = runtime::toInt(r * 2147483647);
  EXPECT_EQ(random->initialSeed, expected < 1 ? 1 : expected);
  EXPECT_EQ(random->internalSeed, random->initialSeed);
  random->int_();
  random->reseed();
  EXPECT_EQ(random->internalSeed, random->initialSeed);
  EXPECT_GE(random->initialSeed, 1);
  EXPECT_LE(random->initialSeed, 2147483646);
}

TEST(CvxRandom, WeightedPickFollowsTheRunningRemainder) {
  struct Case {
    std::vector<double> weights;
    std::vector<int32_t> picks;
    double seedAfter;  // the state after the picks, seed 1 at the start
  };
  // The pick starts as the draw times the sum, and weights are subtracted until the rest is below
  // the next one. With 1, 2, 3, 4 the third draw is about 6.01; less 1, 2 and 3 that leaves about
  // 0.01, below 4, so index 3. An empty list or a sum of 0 gives index 0.
  const std::vector<Case> cases = {
      {{1, 2, 3, 4}, {0, 0, 3, 3, 3, 1, 2, 2, 1, 3}, -1},
      {{0.5, 0.25, 0.25}, {0, 0, 1, 2, 2, 0, 1, 0}, -1},  // a sum of 1 takes the raw float
      {{0, 0, 5}, {2, 2, 2, 2}, -1},
      {{1}, {0}, 48271},  // one state step
      {{}, {0, 0}, 1},    // no step at all
      {{0, 0}, {0}, 1},
      {{1, NAN}, {0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weights.size() << " weights");
    auto random = seeded(1);
    Array<double> weights{std::vector<double>(c.weights)};
    std::vector<int32_t> picks;
    for (size_t i = 0; i < c.picks.size(); i++) picks.push_back(random->weightedPick(weights));
    EXPECT_EQ(picks, c.picks);
    if (c.seedAfter > 0) {
      EXPECT_EQ(random->internalSeed, c.seedAfter);
    }
  }
}

TEST(CvxRandom, GetObjectPicksWithinTheBoundedIndices) {
  std::vector<std::shared_ptr<CvxBasic>> made;
  for (int i = 0; i < 3; i++) made.push_back(runtime::make<CvxBasic>());
  Array<std::shared_ptr<CvxBasic>> objects{std::vector(made)};

  auto random = seeded(1);
  EXPECT_EQ(random->getObject(objects, nullptr, 5), made[2]);  // start and end both bounded to 2
  // Without weights each object in the slice gets the weight 1; the shared helper still holds the
  // slice last used.
  EXPECT_EQ(CvxRandom::_arrayFloatHelper->vector(), (std::vector<double>{1}));

  Array<double> weights{0, 0, 1};
  EXPECT_EQ(random->getObject(objects, &weights), made[2]);
  EXPECT_EQ(random->getObject(objects, &weights, 2, 0), made[2]);  // end below start: swapped
  EXPECT_EQ(CvxRandom::_arrayFloatHelper->vector(), (std::vector<double>{0, 0, 1}));
  Array<double> first{5};
  EXPECT_EQ(random->getObject(objects, &first, 0, 2), made[0]);  // end cut to the weights
  EXPECT_EQ(CvxRandom::_arrayFloatHelper->vector(), (std::vector<double>{5}));
  Array<double> none;
  EXPECT_EQ(random->getObject(objects, &none, 1), made[1]);  // an empty slice picks its start

  // An empty list returns null before the helper is replaced or a draw is made.
  auto helper = CvxRandom::_arrayFloatHelper;
  double state = random->internalSeed;
  EXPECT_EQ(random->getObject(Array<std::shared_ptr<CvxBasic>>{}), nullptr);
  EXPECT_EQ(CvxRandom::_arrayFloatHelper, helper);
  EXPECT_EQ(random->internalSeed, state);
}

TEST(CvxRandom, TheGlobalAccessPointMakesOneUnseededGenerator) {
  corvexa::CvxG::initStatics();
  ASSERT_TRUE(corvexa::CvxG::random);
  // The seed is not chosen here, so only its lower bound is checked.
  EXPECT_GE(corvexa::CvxG::random->initialSeed, 1);
}

} // namespace
