#pragma once
// The platform's error: thrown as the value of a runtime::Exception, so code
// that catches it tells it from other thrown values with Error::of.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Exception.h"
#include "runtime/Object.h"

namespace lumo::errors {

class Error : public runtime::Object {
  friend runtime::Access;

protected:
  Error() = default;

public:
  void init(const std::string& text = "", int32_t id = 0);

  std::string message;
  int32_t errorID = 0;
  std::string name = "Error";

  std::string toString() const override;  // the message

  // Throws a new Error with the message and code.
  [[noreturn]] static void raise(const std::string& text, int32_t id = 0);
  // The Error an exception carries, or null when it carries something else.
  static std::shared_ptr<Error> of(const runtime::Exception& exception);
};

} // namespace lumo::errors
