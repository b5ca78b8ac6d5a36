#pragma once
// Errors are exceptions carrying any value.
#include <exception>
#include <string>

#include "runtime/Dyn.h"

namespace runtime {

class Exception : public std::exception {
public:
  explicit Exception(Dyn value);
  const Dyn& value() const { return value_; }
  const char* what() const noexcept override { return text_.c_str(); }

private:
  Dyn value_;
  std::string text_;
};

// Throws "Null access" where a reference the code needs is missing.
[[noreturn]] void throwNullAccess();

} // namespace runtime
