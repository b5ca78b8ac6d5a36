/*
 * Fills in the platform's error, throws it wrapped as a runtime object, and gets it back from a
 * caught exception by a checked cast, so other objects yield null.
 */
#include "lumo/errors/Error.h"

#include "runtime/Dyn.h"
#include "runtime/Make.h"

namespace lumo::errors {

void Error::init(const std::string& text, int32_t id) {
  Object::init();
  message = text;
  errorID = id;
}

std::string Error::toString() const { return message; }

void Error::raise(const std::string& text, int32_t id) {
  throw runtime::Exception(runtime::Dyn(std::static_pointer_cast<runtime::Object>(runtime::make<Error>(text, id))));
}

std::shared_ptr<Error> Error::of(const runtime::Exception& exception) {
  return std::dynamic_pointer_cast<Error>(exception.value().asObject());
}

} // namespace lumo::errors
