/*
 * Initialises the base event, then stores both coordinate pairs and the wheel delta as given,
 * without converting between spaces.
 */
#include "lumo/events/MouseEvent.h"

namespace lumo::events {

void MouseEvent::init(std::string type, bool bubbles, bool cancelable, double localX, double localY, double stageX,
                      double stageY, int32_t delta) {
  Event::init(std::move(type), bubbles, cancelable);
  localX_ = localX;
  localY_ = localY;
  stageX_ = stageX;
  stageY_ = stageY;
  delta_ = delta;
}

} // namespace lumo::events
