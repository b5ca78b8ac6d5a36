#pragma once
// A point that reports every change of its coordinates; never pooled.
#include "corvexa/math/CvxPoint.h"
#include "runtime/Callback.h"

namespace corvexa::math {

class CvxCallbackPoint : public CvxPoint {
  friend runtime::Access;

protected:
  CvxCallbackPoint() = default;

public:
  using Listener = runtime::Callback<void(CvxPoint::Ptr)>;

  // A missing y or xy callback takes the x callback.
  void init(Listener xCallback, Listener yCallback = nullptr, Listener xyCallback = nullptr);

  CvxPoint& set(double x = 0, double y = 0) override;
  double set_x(double value) override;
  double set_y(double value) override;
  void put() override {}  // stays with its owner
  void destroy() override;

  // State below is read by tests and friends; not part of the interface.
  Listener _setXCallback;   // after every change of x
  Listener _setYCallback;   // after every change of y
  Listener _setXYCallback;  // after every set()
};

} // namespace corvexa::math
