/*
 * Initialises the base event, then stores both byte counts unchanged, as doubles.
 */
#include "lumo/events/ProgressEvent.h"

namespace lumo::events {

void ProgressEvent::init(std::string type, bool bubbles, bool cancelable, double bytesLoaded, double bytesTotal) {
  Event::init(std::move(type), bubbles, cancelable);
  bytesLoaded_ = bytesLoaded;
  bytesTotal_ = bytesTotal;
}

} // namespace lumo::events
