#pragma once
// What the stage needs of the window it shows in; the application platform implements it.
#include "runtime/Object.h"

namespace lumo::display {

class StageWindow : public runtime::Object {
public:
  // Desktop full screen or back to a normal window.
  virtual void __setFullscreen(bool fullscreen) = 0;
};

} // namespace lumo::display
