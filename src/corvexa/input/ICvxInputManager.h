#pragma once
#include "corvexa/util/ICvxDestroyable.h"

namespace corvexa::input {

// What the engine asks of every input manager; CvxG::inputs lists them and
// the frame loop drives them in list order.
class ICvxInputManager : public util::ICvxDestroyable {
public:
  virtual void reset() = 0;        // back to nothing pressed
  virtual void update() = 0;       // once per update step
  virtual void onFocus() = 0;      // the window got focus back (auto-pause only)
  virtual void onFocusLost() = 0;  // the window lost focus (auto-pause only)
};

} // namespace corvexa::input
