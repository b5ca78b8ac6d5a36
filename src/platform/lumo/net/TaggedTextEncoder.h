#pragma once
// Writes a record as one line of tagged ASCII text: every value starts with
// a tag letter ("o" record ... "g", "a" array ... "h", "y" string, "R"
// repeated string, "z"/"i" integers, "d" floats, "k"/"m"/"p" NaN and
// infinities, "t"/"f"/"n").
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Dyn.h"

namespace lumo::net {

// Records and arrays nest at most this deep, the outermost record included.
inline constexpr int32_t maxTaggedTextDepth = 8;

// The text of the record, "volume" and "mute" first and then the other fields
// in their order; nothing when a value has no text form (an object, a
// function, a string that is not well-formed UTF-8) or records and arrays
// nest too deep.
std::optional<std::string> encodeTaggedText(const runtime::DynRecord& record);

} // namespace lumo::net
