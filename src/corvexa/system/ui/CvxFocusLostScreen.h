#pragma once
// What lies over the window while it has no focus and the game is paused: a
// dark backdrop, a play symbol in the middle and a faded logo at the top left.
#include "lumo/display/Sprite.h"

namespace corvexa::system::ui {

class CvxFocusLostScreen : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  CvxFocusLostScreen() = default;

public:
  void init();

  // Backdrop and play symbol for the current stage size, at the window's origin.
  void draw();
};

} // namespace corvexa::system::ui
