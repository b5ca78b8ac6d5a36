/*
 * Turns the value into text at construction, which needs value_ declared before text_, and throws
 * two fixed errors.
 */
#include "runtime/Exception.h"

#include "runtime/Callback.h"

namespace runtime {

Exception::Exception(Dyn value) : value_(std::move(value)), text_(value_.toString()) {}

void throwNullAccess() { throw Exception(Dyn("Null access")); }

} // namespace runtime

namespace runtime {

void throwNullFunctionCall() { throw Exception(Dyn("Null function call")); }

} // namespace runtime
