#pragma once
// Bytes no writer of ours makes, the same on every run: every value from 0 to 255, in a fixed
// scramble. A file of them stands for a damaged or foreign file.
#include <cstdint>
#include <string>

namespace testsupport {

inline std::string scrambledBytes() {
  std::string bytes;
  uint32_t state = 12345;
  for (int i = 0; i < 512; ++i) {
    state = state * 1103515245 + 12345;
    bytes += static_cast<char>(state >> 16);
  }
  return bytes;
}

} // namespace testsupport
