#pragma once
// Where the compositor hands the keyboard to a surface SDL did not make (on Wayland, the title bar
// libdecor draws beside the window's own surface, after a click or a drag on it), SDL tells the
// window it lost the focus and names no window for the keys that follow. They still come from
// that window's frame: they go to the window that held the keyboard last, which has the focus
// again with them.
#include <cstdint>
#include <optional>

#include "input/InputEvent.h"

namespace input {

class KeyboardHolder {
public:
  // Follows the focus through one translated event, and gives a key that names no window to the
  // window that held the keyboard last. Answers the FocusGained that window is to have before
  // the key when it was told it lost the focus.
  std::optional<Event> follow(Event& event);

private:
  uint32_t window_ = 0;   // the window that gained the focus last; 0: none yet
  bool focused_ = false;  // and it has not been told it lost it since
};

} // namespace input
