#pragma once
// Reads one value of the tagged text that TaggedTextEncoder writes; the
// characters after it are ignored. Only the tags the encoder writes are
// known, so an edited file can build records, arrays and plain values, nothing
// else.
#include <string>
#include <string_view>

#include "runtime/Dyn.h"

namespace lumo::net {

struct DecodedValue {
  runtime::Dyn value;  // null when error is set
  std::string error;   // empty on success, else what was wrong and where (a byte quoted raw, a NUL too)
};

DecodedValue decodeTaggedText(std::string_view text);

} // namespace lumo::net
