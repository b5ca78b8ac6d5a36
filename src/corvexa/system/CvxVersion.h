#pragma once
#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace corvexa::system {

// The engine's version number; its text is "Corvexa 4.9.0", with "@" and the
// first seven characters of sha when sha is set.
class CvxVersion : public runtime::Object {
  friend runtime::Access;

protected:
  CvxVersion() = default;

public:
  static inline std::string sha;  // commit id of the engine's sources; empty when not set

  int32_t major = 0;
  int32_t minor = 0;
  int32_t patch = 0;

  void init(int32_t major, int32_t minor, int32_t patch);
  std::string toString() const override;
};

} // namespace corvexa::system
