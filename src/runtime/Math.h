#pragma once
// Maths helpers whose NaN behaviour the engine relies on, and the runtime's
// general random source.
#include <cmath>
#include <cstdint>

namespace runtime::Math {

// NaN on either side gives NaN (std::max and std::fmax do not).
inline double max(double a, double b) { return (std::isnan(a) || std::isnan(b)) ? NAN : (a < b ? b : a); }
inline double min(double a, double b) { return (std::isnan(a) || std::isnan(b)) ? NAN : (a < b ? a : b); }

// Uniform in [0, 1): 32 random bits scaled by 2^-32.
double random();
// Re-seeds the generator behind random(); start-up seeds it once, tests pick a seed.
void seedRandom(uint32_t seed);

} // namespace runtime::Math
