/*
 * Fills the base event first, then stores the two full-screen flags beside it.
 */
#include "lumo/events/FullScreenEvent.h"

namespace lumo::events {

void FullScreenEvent::init(std::string type, bool bubbles, bool cancelable, bool fullScreen, bool interactive) {
  Event::init(std::move(type), bubbles, cancelable);
  fullScreen_ = fullScreen;
  interactive_ = interactive;
}

} // namespace lumo::events
