#pragma once
// A mouse button's state, with where and when it was last seen pressed; a
// release seen in an update records a swipe in CvxG::swipes.
#include <cstdint>

#include "corvexa/input/CvxInput.h"
#include "corvexa/math/CvxPoint.h"
#include "corvexa/util/ICvxDestroyable.h"

namespace lumo::events {
class Event;
}

namespace corvexa::input::mouse {

class CvxMouseButton : public CvxInput, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxMouseButton() = default;

public:
  static constexpr int32_t LEFT = -1;
  static constexpr int32_t MIDDLE = -2;
  static constexpr int32_t RIGHT = -3;

  math::CvxPoint::Ptr justPressedPosition;  // screen position, from the pool
  int32_t justPressedTimeInTicks = -1;

  void init(int32_t ID);

  void update() override;
  void onDown(lumo::events::Event& event);  // while the engine's mouse is enabled
  void onUp(lumo::events::Event& event);
  void destroy() override;  // hands the press position back to the pool
};

} // namespace corvexa::input::mouse
