/*
 * Tests whether a point lies in a rectangle; a null rectangle throws before any comparison.
 */
#include "corvexa/math/CvxMath.h"

#include "runtime/Exception.h"

namespace corvexa::math {

bool CvxMath::pointInCvxRect(double pointX, double pointY, const CvxRect::Ptr& rect) {
  if (!rect) runtime::throwNullAccess();
  return pointX >= rect->x && pointX <= rect->x + rect->width && pointY >= rect->y &&
         pointY <= rect->y + rect->height;
}

} // namespace corvexa::math
