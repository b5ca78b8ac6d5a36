#pragma once
// Mouse buttons, motion and the wheel; stageX/stageY in stage pixels, localX/localY in the
// target's own space.
#include <cstdint>

#include "lumo/events/Event.h"

namespace lumo::events {

class MouseEvent : public Event {
  friend runtime::Access;

protected:
  MouseEvent() = default;

public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
  static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
  static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
  static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OVER = "mouseOver";  // the pointer entered the target
  static constexpr const char* MOUSE_OUT = "mouseOut";    // the pointer left the target

  void init(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0, double localY = 0,
            double stageX = 0, double stageY = 0, int32_t delta = 0);

  double get_stageX() const { return stageX_; }
  double get_stageY() const { return stageY_; }
  double get_localX() const { return localX_; }
  double get_localY() const { return localY_; }
  int32_t get_delta() const { return delta_; }  // wheel steps, positive away from the user

private:
  double localX_ = 0;
  double localY_ = 0;
  double stageX_ = 0;
  double stageY_ = 0;
  int32_t delta_ = 0;
};

} // namespace lumo::events
