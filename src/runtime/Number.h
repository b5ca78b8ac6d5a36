#pragma once
// Number rules every class relies on: 32-bit wrapping integers, one
// float-to-int conversion, the integer remainder and locale-free number text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// Truncates towards zero; finite values beyond 32 bits keep their low 32 bits;
// NaN and infinities give 0. Values within 32 bits, nearly all of them, take the inline cast:
// the engine converts coordinates for every sprite every frame.
int32_t toIntWrapped(double value);
inline int32_t toInt(double value) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
  return toIntWrapped(value);  // also NaN, which fails both tests
}

// Wrapping 32-bit arithmetic, computed in uint32_t.
inline int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t wrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Integer remainder with the dividend's sign; throws "Mod by 0 Error." for 0.
int32_t imod(int32_t a, int32_t b);

// "%.15g" in the "C" locale, whatever locale the process runs in.
std::string formatFloat(double value);
std::string formatInt(int32_t value);

// Locale-free parsing of the whole text; nothing for anything else.
std::optional<double> parseFloat(std::string_view text);
std::optional<int32_t> parseInt(std::string_view text);

} // namespace runtime
