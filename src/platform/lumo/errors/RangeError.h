#pragma once
// An index or range outside what an operation accepts; its value is the message text.
#include <string>

#include "runtime/Exception.h"

namespace lumo::errors {

class RangeError : public runtime::Exception {
public:
  explicit RangeError(const std::string& message) : runtime::Exception(runtime::Dyn("RangeError: " + message)) {}
};

} // namespace lumo::errors
