#pragma once
// The document class body: makes the engine's game object, which starts the play state as soon
// as it is on the stage (in full screen when the window opened so), and shows the system's
// pointer in place of the engine's cursor.
#include <cstdint>

#include "lumo/display/Sprite.h"

namespace game {

class Main : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  Main() = default;

public:
  // The engine draws and steps this many times a second; it sets the stage's frame rate to it.
  static constexpr int32_t FRAME_RATE = 60;

  void init();
};

} // namespace game
