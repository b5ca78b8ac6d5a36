#pragma once
// A pointer position in game pixels over the whole window, and the positions
// it gives relative to a camera: where on the camera's view it is (screen)
// and where in the world it points (world), as whole pixels.
#include <cstdint>
#include <memory>

#include "corvexa/math/CvxPoint.h"
#include "runtime/Object.h"

namespace corvexa {
class CvxCamera;
}

namespace corvexa::input {

class CvxPointer : public runtime::Object {
  friend runtime::Access;

protected:
  CvxPointer() = default;

public:
  int32_t x = 0;  // world position on the default camera, truncated toward zero
  int32_t y = 0;
  int32_t screenX = 0;  // screen position on the default camera, truncated toward zero
  int32_t screenY = 0;

  // A null camera is the default camera; a null point is a new one from the pool.
  math::CvxPoint::Ptr getScreenPosition(const std::shared_ptr<CvxCamera>& camera = nullptr,
                                        math::CvxPoint::Ptr point = nullptr) const;
  math::CvxPoint::Ptr getWorldPosition(const std::shared_ptr<CvxCamera>& camera = nullptr,
                                       math::CvxPoint::Ptr point = nullptr) const;
  math::CvxPoint::Ptr getPosition(math::CvxPoint::Ptr point = nullptr) const;  // (x, y)
  void updatePositions();

  // State below is read by tests and friends; not part of the interface.
  int32_t _globalScreenX = 0;  // set by the subclass
  int32_t _globalScreenY = 0;

  static const math::CvxPoint::Ptr& _cachedPoint();  // scratch for every pointer, made on first use
};

} // namespace corvexa::input
