/*
 * Calls back after coordinate changes, passing the point itself.
 */
#include "corvexa/math/CvxCallbackPoint.h"

namespace corvexa::math {

void CvxCallbackPoint::init(Listener xCallback, Listener yCallback, Listener xyCallback) {
  // Runs while the callbacks are still empty, so the initial zeros are not reported.
  CvxPoint::init(0, 0);
  _setXCallback = xCallback;
  _setYCallback = yCallback;
  _setXYCallback = xyCallback;
  if (_setXCallback) {
    if (!_setYCallback) _setYCallback = xCallback;
    if (!_setXYCallback) _setXYCallback = xCallback;
  }
}

CvxPoint& CvxCallbackPoint::set(double x, double y) {
  // The base set() goes through set_x() and set_y(), so one set() can call back three times: x, y,
  // then xy.
  CvxPoint::set(x, y);
  if (_setXYCallback) _setXYCallback(self());
  return *this;
}

double CvxCallbackPoint::set_x(double value) {
  x = value;
  if (_setXCallback) _setXCallback(self());
  return value;
}

double CvxCallbackPoint::set_y(double value) {
  y = value;
  if (_setYCallback) _setYCallback(self());
  return value;
}

void CvxCallbackPoint::destroy() {
  CvxPoint::destroy();
  _setXCallback = nullptr;
  _setYCallback = nullptr;
  _setXYCallback = nullptr;
}

} // namespace corvexa::math
