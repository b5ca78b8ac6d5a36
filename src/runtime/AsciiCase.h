#pragma once
// Letter case of ASCII alone, for names a program or a device gives (drivers, schemes, models).
// The C library's tolower follows the process's locale, the player's, and in Turkish leaves 'I'
// as it is.
#include <string>
#include <string_view>

namespace runtime {

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = asciiLower(c);
  return lower;
}

} // namespace runtime
