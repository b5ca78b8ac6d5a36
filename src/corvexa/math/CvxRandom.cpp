/*
 * Draws integers, floats and weighted indices from one multiplicative generator. The draws share
 * internalSeed: nextSeed() advances it, and a ranged draw divides it by MODULUS for a fraction
 * strictly between 0 and 1, then stretches that over the range. One seed therefore fixes the
 * sequence, and an added or dropped draw shifts the results that follow. With exclusions a draw
 * may repeat, so the number of steps taken varies.
 */
#include "corvexa/math/CvxRandom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/Math.h"
#include "runtime/Number.h"
#include "runtime/Warning.h"

namespace corvexa::math {

void CvxRandom::init(std::optional<int32_t> seed) {
  if (seed) {
    // A state of 0 would stay 0 under multiplication, so the seed is bounded first; 0 and negative
    // seeds start as 1.
    initialSeed = boundSeed(*seed);
    internalSeed = initialSeed;
  } else {
    reseed();
  }
}

int32_t CvxRandom::int_(int32_t min, int32_t max) {
  // The full default range answers the state itself, so neither 0 nor 2147483647 comes out of it.
  if (min == 0 && max == 2147483647) {
    nextSeed();
    return runtime::toInt(internalSeed);
  }
  if (min == max) return min;
  int32_t lo = min < max ? min : max;
  int32_t hi = min < max ? max : min;
  // In 64 bits: the widest range has 2^32 values, which 32 bits would wrap to 0.
  double span = static_cast<double>(static_cast<int64_t>(hi) - lo + 1);
  return drawInt(lo, span);
}

int32_t CvxRandom::int_(int32_t min, int32_t max, const runtime::Array<int32_t>& excludes) {
  if (min == max) return min;
  int32_t lo = min < max ? min : max;
  int32_t hi = min < max ? max : min;
  double span = static_cast<double>(static_cast<int64_t>(hi) - lo + 1);
  // Bounded, so an exclusion list that covers the whole range cannot hang the game.
  for (int32_t draw = 0; draw < MAX_EXCLUDED_DRAWS; draw++) {
    int32_t value = drawInt(lo, span);
    if (!contains(excludes, value)) return value;
  }
  return pickAllowed(lo, hi, excludes);
}

// After the draws gave up: one more draw, among the values that are not excluded.
int32_t CvxRandom::pickAllowed(int32_t lo, int32_t hi, const runtime::Array<int32_t>& excludes) {
  std::vector<int32_t> inRange;
  for (int32_t value : excludes)
    if (value >= lo && value <= hi) inRange.push_back(value);
  // Sorted and without duplicates, so that the walk below steps once over each excluded value.
  // From 1 to 5 without 2 and 3, allowed is 3; index 1 starts at 2, moves to 3, then to 4.
  std::sort(inRange.begin(), inRange.end());
  inRange.erase(std::unique(inRange.begin(), inRange.end()), inRange.end());
  const int64_t allowed = static_cast<int64_t>(hi) - lo + 1 - static_cast<int64_t>(inRange.size());
  if (allowed == 0) {
    if (!_reportedFullExclusion)
      runtime::warn(runtime::WarningArea::Corvexa, "every value from " + runtime::formatInt(lo) + " to " + runtime::formatInt(hi) +
                                     " is excluded; answering " + runtime::formatInt(lo));
    _reportedFullExclusion = true;
    return lo;
  }
  // The index-th allowed value: step over each excluded value at or below it.
  nextSeed();
  int64_t value = lo + static_cast<int64_t>(std::floor(internalSeed / MODULUS * static_cast<double>(allowed)));
  for (int32_t excluded : inRange)
    if (excluded <= value) value++;
  return static_cast<int32_t>(value);
}

double CvxRandom::float_(double min, double max) {
  if (min == 0 && max == 1) {
    nextSeed();
    return internalSeed / MODULUS;
  }
  if (min == max) return min;
  if (min > max) {
    // Swapped by sums and differences; non-integral bounds may change in their last bits.
    double sum = min + max;
    // For 5 and 2 the sum is 7, so max becomes 5 and min 2.
    max = sum - max;
    min = sum - max;
  }
  double span = max - min;
  nextSeed();
  return internalSeed / MODULUS * span + min;
}

double CvxRandom::float_(double min, double max, const runtime::Array<double>& excludes) {
  if (min == max) return min;
  if (min > max) {
    double sum = min + max;
    max = sum - max;
    min = sum - max;
  }
  double span = max - min;
  for (int32_t draw = 0; draw < MAX_EXCLUDED_DRAWS; draw++) {
    nextSeed();
    double value = internalSeed / MODULUS * span + min;
    if (!contains(excludes, value)) return value;
  }
  // The draws gave up: min is the answer even when it is excluded itself.
  return min;
}

int32_t CvxRandom::weightedPick(const runtime::Array<double>& weights) {
  double sum = 0;
  for (double weight : weights) sum += weight;
  double roll = float_(0, sum);
  int32_t count = weights.length();
  for (int32_t i = 0; i < count; i++) {
    // With weights 1 and 3 and a roll of 2.5, the first leaves 1.5, which 3 exceeds, so index 1 is
    // picked. The strict test passes over a weight of 0.
    if (weights.get(i) > roll) return i;
    roll -= weights.get(i);
  }
  return 0;
}

void CvxRandom::reseed() {
  int32_t value = runtime::toInt(runtime::Math::random() * MODULUS);
  initialSeed = boundSeed(value);
  internalSeed = initialSeed;
}

// Exact in doubles: the product stays below 2^53.
void CvxRandom::nextSeed() { internalSeed = std::fmod(internalSeed * MULTIPLIER, MODULUS); }

int32_t CvxRandom::drawInt(int32_t lo, double span) {
  nextSeed();
  // floor rounds down below zero too: a sum of -2.4 from lo -3 gives -3, where cutting the
  // fraction would give -2 and starve the lowest value.
  return runtime::toInt(std::floor(internalSeed / MODULUS * span + lo));
}

int32_t CvxRandom::boundSeed(int32_t seed) {
  if (seed < LOWEST_SEED) return LOWEST_SEED;
  if (seed > HIGHEST_SEED) return HIGHEST_SEED;
  return seed;
}

template <class T>
bool CvxRandom::contains(const runtime::Array<T>& values, T value) {
  for (T element : values)
    if (element == value) return true;
  return false;
}

} // namespace corvexa::math
