#pragma once
// The document class body: makes the engine's game object, which starts the play state as soon
// as it is on the stage, and shows the system's pointer in place of the engine's cursor.
#include "lumo/display/Sprite.h"

namespace game {

class Main : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  Main() = default;

public:
  void init();
};

} // namespace game
