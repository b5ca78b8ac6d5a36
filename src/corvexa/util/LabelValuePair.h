/*
 * Holds an optional text label beside a dynamically typed value and lets go of both in destroy,
 * which leaves the object itself usable.
 */
#pragma once
#include <optional>
#include <string>

#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Dyn.h"
#include "runtime/Object.h"

namespace corvexa::util {

class LabelValuePair : public runtime::Object, public ICvxDestroyable {
  friend runtime::Access;

protected:
  LabelValuePair() = default;

public:
  std::optional<std::string> label;  // null until set
  runtime::Dyn value;

  void destroy() override {
    label = std::nullopt;
    value = nullptr;
  }
};

} // namespace corvexa::util
