/*
 * Fills in a version number and turns it into text, reading the commit id that all instances
 * share.
 */
#include "corvexa/system/CvxVersion.h"

#include "runtime/Number.h"

namespace corvexa::system {

void CvxVersion::init(int32_t major, int32_t minor, int32_t patch) {
  this->major = major;
  this->minor = minor;
  this->patch = patch;
}

std::string CvxVersion::toString() const {
  std::string text = "Corvexa " + runtime::formatInt(major) + "." + runtime::formatInt(minor) + "." +
                     runtime::formatInt(patch);
  // A sha shorter than seven characters is appended whole.
  if (!sha.empty()) text += "@" + sha.substr(0, 7);
  return text;
}

} // namespace corvexa::system
