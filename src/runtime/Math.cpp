/*
 * Keeps one Mersenne Twister, seeded from the random device at first use, which drawing and
 * re-seeding share.
 */
#include "runtime/Math.h"

#include <random>

namespace runtime::Math {

namespace {
std::mt19937& generator() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}
} // namespace

double random() { return static_cast<double>(generator()()) * (1.0 / 4294967296.0); }

void seedRandom(uint32_t seed) { generator().seed(seed); }

} // namespace runtime::Math
