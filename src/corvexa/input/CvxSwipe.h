#pragma once
// One press-and-release of a mouse button: which button, where and when.
#include <cstdint>
#include <memory>

#include "corvexa/math/CvxPoint.h"
#include "runtime/Object.h"

namespace corvexa::input {

class CvxSwipe : public runtime::Object {
  friend runtime::Access;

protected:
  CvxSwipe() = default;

public:
  int32_t ID = 0;  // the input that made it (mouse buttons: LEFT -1, MIDDLE -2, RIGHT -3)
  std::shared_ptr<math::CvxPoint> startPosition;  // the given points themselves, not copies
  std::shared_ptr<math::CvxPoint> endPosition;

  void init(int32_t ID, std::shared_ptr<math::CvxPoint> startPosition, std::shared_ptr<math::CvxPoint> endPosition,
            int32_t startTimeInTicks);

  // State below is read by tests and friends; not part of the interface.
  int32_t _startTimeInTicks = 0;
  int32_t _endTimeInTicks = 0;  // the game object's ticks when the swipe was made
};

} // namespace corvexa::input
