// The save decoder on any text; what it reads as a record must survive the writer and be read
// back alike, or a flush would store what the next start cannot read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lumo/net/TaggedTextDecoder.h"
#include "lumo/net/TaggedTextEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const lumo::net::DecodedValue decoded = lumo::net::decodeTaggedText(text);
  if (!decoded.error.empty()) return 0;
  const auto record = decoded.value.asRecord();
  if (!record) return 0;
  const auto written = lumo::net::encodeTaggedText(*record);
  if (!written) std::abort();  // read but not writable
  const lumo::net::DecodedValue again = lumo::net::decodeTaggedText(*written);
  if (!again.error.empty() || !again.value.asRecord()) std::abort();
  const auto rewritten = lumo::net::encodeTaggedText(*again.value.asRecord());
  if (!rewritten || *rewritten != *written) std::abort();  // the text is stable once written
  return 0;
}
