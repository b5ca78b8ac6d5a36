/*
 * Converts between the axis values and their constructor names, matching case exactly.
 */
#include "corvexa/util/CvxAxes.h"

#include "runtime/Exception.h"

namespace corvexa::util {

CvxAxes cvxAxesFromName(const std::string& name, int32_t argumentCount) {
  CvxAxes axes;
  if (name == "X") {
    axes = CvxAxes::X;
  } else if (name == "Y") {
    axes = CvxAxes::Y;
  } else if (name == "XY") {
    axes = CvxAxes::XY;
  } else {
    throw runtime::Exception(runtime::Dyn("No constructor " + name + " in corvexa.util.CvxAxes"));
  }
  // Checked after the name, so an unknown name is reported as such whatever the argument count.
  if (argumentCount != 0)
    throw runtime::Exception(runtime::Dyn("Constructor " + name + " of corvexa.util.CvxAxes takes no arguments"));
  return axes;
}

std::string cvxAxesName(CvxAxes axes) {
  switch (axes) {
    case CvxAxes::X: return "X";
    case CvxAxes::Y: return "Y";
    case CvxAxes::XY: return "XY";
  }
  // Reached only by a value outside the enumerators, such as one cast from another integer.
  return "XY";
}

} // namespace corvexa::util
