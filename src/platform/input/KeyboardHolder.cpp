/*
 * Remembers the window that gained the focus last and readdresses keys with window id 0 to it.
 */
#include "input/KeyboardHolder.h"

namespace input {

std::optional<Event> KeyboardHolder::follow(Event& event) {
  using Kind = Event::Kind;
  switch (event.kind) {
  case Kind::FocusGained:
    window_ = event.windowId;
    focused_ = true;
    return std::nullopt;
  case Kind::FocusLost:
    if (event.windowId == window_) focused_ = false;
    return std::nullopt;
  case Kind::KeyDown:
  case Kind::KeyUp: break;
  default: return std::nullopt;
  }
  if (event.windowId != 0 || window_ == 0) return std::nullopt;
  event.windowId = window_;
  if (focused_) return std::nullopt;
  // Set again here, so a run of such keys yields one FocusGained, before the first of them.
  focused_ = true;
  Event gained;
  gained.kind = Kind::FocusGained;
  gained.windowId = window_;
  return gained;
}

} // namespace input
