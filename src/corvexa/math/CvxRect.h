#pragma once
// A pooled axis-aligned rectangle; the right edge is x + width, the bottom
// edge y + height.
#include <memory>

#include "corvexa/util/CvxPool.h"
#include "corvexa/util/ICvxPooled.h"
#include "runtime/Object.h"

namespace corvexa::math {

class CvxRect : public runtime::Object, public util::ICvxPooled {
  friend runtime::Access;

protected:
  CvxRect() = default;

public:
  using Ptr = std::shared_ptr<CvxRect>;

  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  void init(double x = 0, double y = 0, double width = 0, double height = 0);

  static Ptr get(double x = 0, double y = 0, double width = 0, double height = 0);
  static Ptr getWeak(double x = 0, double y = 0, double width = 0, double height = 0);

  void put() final;  // into the pool unless it is there already; subclasses keep this one
  void putIfWeak();
  void destroy() override {}

  // The overlap written into result (a pooled rectangle when none is given);
  // result stays unchanged when the two only touch or do not meet.
  Ptr intersection(const Ptr& rect, Ptr result = nullptr);

  // State below is read by tests and friends; not part of the interface.
  bool _weak = false;    // put back by the first consuming call
  bool _inPool = false;  // stored in _pool() right now

  static const std::shared_ptr<util::CvxPool<CvxRect>>& _pool();  // made on first use, never replaced
};

} // namespace corvexa::math
