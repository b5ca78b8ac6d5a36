// The save decoder on any text; what it reads as a record must survive the writer and be read
// back alike, or a flush would store what the next start cannot read. A refusal names where it
// stopped, whatever byte it quotes (a NUL too).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "SavedAlike.h"
#include "lumo/net/TaggedTextDecoder.h"
#include "lumo/net/TaggedTextEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const lumo::net::DecodedValue decoded = lumo::net::decodeTaggedText(text);
  if (decoded.error.starts_with("Invalid char ") && decoded.error.find(" at position ") != 14) std::abort();
  if (!decoded.error.empty()) return 0;
  const auto record = decoded.value.asRecord();
  if (!record) return 0;
  const auto written = lumo::net::encodeTaggedText(*record);
  if (!written) std::abort();  // read but not writable
  const lumo::net::DecodedValue again = lumo::net::decodeTaggedText(*written);
  if (!again.error.empty() || !again.value.asRecord()) std::abort();
  if (!fuzz::savedAlike(decoded.value, again.value)) std::abort();  // the write kept what was read
  // The first write may round a number into an integer's range (5.999999999999999 is written
  // "d6" and read back as the integer 6, written "i6"); from the second write on the text holds.
  const auto rewritten = lumo::net::encodeTaggedText(*again.value.asRecord());
  if (!rewritten) std::abort();
  const lumo::net::DecodedValue third = lumo::net::decodeTaggedText(*rewritten);
  if (!third.error.empty() || !third.value.asRecord()) std::abort();
  const auto stable = lumo::net::encodeTaggedText(*third.value.asRecord());
  if (!stable || *stable != *rewritten) std::abort();
  return 0;
}
