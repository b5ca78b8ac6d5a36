/*
 * Converts doubles to wrapped 32-bit integers, and numbers to and from text through to_chars and
 * from_chars, which ignore the process's locale.
 */
#include "runtime/Number.h"

#include <charconv>
#include <cmath>

#include "runtime/Exception.h"

namespace runtime {

int32_t toIntWrapped(double value) {
  if (!std::isfinite(value)) return 0;
  double truncated = std::trunc(value);
  double wrapped = std::fmod(truncated, 4294967296.0);  // exact for doubles
  // fmod keeps the dividend's sign: -4294967297.0 leaves -1, lifted here to 4294967295, which the
  // casts below turn back into -1. Casting a negative whole double straight to uint32_t would be
  // undefined.
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

int32_t imod(int32_t a, int32_t b) {
  if (b == 0) throw Exception(Dyn("Mod by 0 Error."));
  if (b == -1) return 0;  // INT32_MIN % -1 overflows in C++
  return a % b;
}

std::string formatFloat(double value) {
  char buffer[64];
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

std::string formatInt(int32_t value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<double> parseFloat(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // The pointer test refuses trailing text such as "12px"; empty text or a leading space or plus
  // already fails in from_chars.
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

std::optional<int32_t> parseInt(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

} // namespace runtime
