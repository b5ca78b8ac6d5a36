/*
 * Passes type and flags to the base event, then copies both codes and the three modifier states.
 */
#include "lumo/events/KeyboardEvent.h"

namespace lumo::events {

void KeyboardEvent::init(std::string type, bool bubbles, bool cancelable, int32_t charCode, int32_t keyCode,
                         bool shiftKey, bool ctrlKey, bool altKey) {
  Event::init(std::move(type), bubbles, cancelable);
  charCode_ = charCode;
  keyCode_ = keyCode;
  shiftKey_ = shiftKey;
  ctrlKey_ = ctrlKey;
  altKey_ = altKey;
}

} // namespace lumo::events
