#pragma once
// The engine's pseudo-random generator: the minimal standard multiplicative
// generator (multiplier 48271, modulus 2^31 - 1) with a double state, integer
// and float ranges with excluded values, and weighted picks.
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::math {

class CvxRandom : public runtime::Object {
  friend runtime::Access;

protected:
  CvxRandom() = default;

public:
  static constexpr double MULTIPLIER = 48271;
  static constexpr double MODULUS = 2147483647;
  static constexpr int32_t LOWEST_SEED = 1;
  static constexpr int32_t HIGHEST_SEED = 2147483646;
  // Draws a range with exclusions makes before it picks among the allowed values directly.
  static constexpr int32_t MAX_EXCLUDED_DRAWS = 10000;

  // One element of objects between start and end (bounded to the array),
  // picked in proportion to its weight (1 each without weights); null for no objects.
  template <class T>
  std::shared_ptr<T> getObject(const runtime::Array<std::shared_ptr<T>>& objects,
                               const runtime::Array<double>* weights = nullptr, int32_t start = 0,
                               std::optional<int32_t> end = std::nullopt);

  int32_t initialSeed = 1;  // where the current sequence started

  void init(std::optional<int32_t> seed = std::nullopt);  // no seed: one from the runtime's random source

  // The raw state without arguments; equal bounds give that value without a draw.
  int32_t int_(int32_t min = 0, int32_t max = 2147483647);
  int32_t int_(int32_t min, int32_t max, const runtime::Array<int32_t>& excludes);
  double float_(double min = 0, double max = 1);
  double float_(double min, double max, const runtime::Array<double>& excludes);
  int32_t weightedPick(const runtime::Array<double>& weights);  // an index; 0 when nothing has weight

  double internalSeed = 1;  // the state, always a whole number in [1, 2147483646]

  void reseed();  // a fresh seed from the runtime's random source

  // State below is read by tests and friends; not part of the interface.
  // The weights slice the last getObject call built; null until then.
  static inline std::shared_ptr<runtime::Array<double>> _arrayFloatHelper;

private:
  void nextSeed();
  int32_t drawInt(int32_t lo, double span);
  int32_t pickAllowed(int32_t lo, int32_t hi, const runtime::Array<int32_t>& excludes);
  bool _reportedFullExclusion = false;  // said once per generator
  static int32_t boundSeed(int32_t seed);
  template <class T>
  static bool contains(const runtime::Array<T>& values, T value);
};

template <class T>
std::shared_ptr<T> CvxRandom::getObject(const runtime::Array<std::shared_ptr<T>>& objects,
                                        const runtime::Array<double>* weights, int32_t start,
                                        std::optional<int32_t> end) {
  if (objects.empty()) return nullptr;
  runtime::Array<double> evenWeights;
  if (!weights) {
    for (int32_t i = 0; i < objects.length(); i++) evenWeights.push(1);
    weights = &evenWeights;
  }
  int32_t last = objects.length() - 1;
  int32_t from = start < 0 ? 0 : (start > last ? last : start);
  int32_t to = end ? *end : last;
  to = to < 0 ? 0 : (to > last ? last : to);
  if (to < from) std::swap(from, to);
  if (to > weights->length() - 1) to = weights->length() - 1;
  _arrayFloatHelper = std::make_shared<runtime::Array<double>>();
  for (int32_t i = from; i <= to; i++) _arrayFloatHelper->push(weights->get(i));
  return objects.get(from + weightedPick(*_arrayFloatHelper));
}

} // namespace corvexa::math
