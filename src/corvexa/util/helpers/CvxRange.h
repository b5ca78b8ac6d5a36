#pragma once
// A start and an end of one element type; the end defaults to the start.
#include <optional>

#include "runtime/Object.h"

namespace corvexa::util::helpers {

template <class T>
class CvxRange : public runtime::Object {
  friend runtime::Access;

protected:
  CvxRange() = default;

public:
  T start{};
  T end{};

  void init(T start, std::optional<T> end = std::nullopt) {
    this->start = start;
    this->end = end ? *end : start;
  }
};

} // namespace corvexa::util::helpers
