#pragma once
// A pooled point in the plane. Take one with get(), hand it back with put();
// a weak point (getWeak) is put back by the one call it is passed to. The
// operations that change a point answer the point itself by reference, so a
// chain of them takes no reference count.
#include <memory>
#include <typeinfo>

#include "corvexa/util/CvxPool.h"
#include "corvexa/util/ICvxPooled.h"
#include "runtime/Object.h"

namespace corvexa::math {

class CvxPoint : public runtime::Object, public util::ICvxPooled {
  friend runtime::Access;

protected:
  CvxPoint() = default;

public:
  using Ptr = std::shared_ptr<CvxPoint>;

  double x = 0;
  double y = 0;

  void init(double x = 0, double y = 0);

  static Ptr get(double x = 0, double y = 0);      // from the pool, set to (x, y)
  static Ptr getWeak(double x = 0, double y = 0);  // as get, and marked weak

  void put() override;  // into the pool unless it is there already
  void putIfWeak();     // put() when weak; how every consuming call ends
  virtual CvxPoint& set(double x = 0, double y = 0);
  void destroy() override {}
  virtual double set_x(double value);
  virtual double set_y(double value);

  // True while the setters are this class's own, so that writing x and y is all a set does.
  bool hasOwnSetters() const { return typeid(*this) == typeid(CvxPoint); }
  // set(x, y) without the virtual calls where nothing overrides the setters: the per-frame paths.
  CvxPoint& assign(double newX, double newY) {
    if (!hasOwnSetters()) return set(newX, newY);
    x = newX;
    y = newY;
    return *this;
  }

  CvxPoint& addPoint(const Ptr& point);
  CvxPoint& subtractPoint(const Ptr& point);
  double distanceTo(const Ptr& point);
  CvxPoint& rotate(const Ptr& pivot, double angle);  // degrees, clockwise; a fast approximate sine
  double angleBetween(const Ptr& point);       // bearing in degrees, 0 up, 90 right

  // State below is read by tests and friends; not part of the interface.
  bool _weak = false;    // put back by the first consuming call
  bool _inPool = false;  // stored in _pool() right now

  static const std::shared_ptr<util::CvxPool<CvxPoint>>& _pool();  // made on first use, never replaced

protected:
  Ptr self();
};

} // namespace corvexa::math
