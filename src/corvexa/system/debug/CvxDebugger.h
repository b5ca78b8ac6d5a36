#pragma once
// Marks the debugger's display tree: whatever lies under one belongs to the debug overlay.
#include "lumo/display/Sprite.h"

namespace corvexa::system::debug {

class CvxDebugger : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  CvxDebugger() = default;
};

} // namespace corvexa::system::debug
