#pragma once
// The direction controls of Unicode's bidirectional algorithm that the text tests build messages
// of, and a text repeated.
#include <string>

namespace testsupport {

inline const std::string kLre = "\u202A", kRle = "\u202B", kPdf = "\u202C", kLro = "\u202D", kRlo = "\u202E";
inline const std::string kLri = "\u2066", kRli = "\u2067", kFsi = "\u2068", kPdi = "\u2069";

inline std::string times(const std::string& text, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

} // namespace testsupport
