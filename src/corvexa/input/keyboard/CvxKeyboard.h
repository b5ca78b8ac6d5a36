#pragma once
// The keyboard manager (CvxG::keys), first in the input list. So far it has
// no keys: it tracks nothing, so its passes have nothing to do.
#include "corvexa/input/ICvxInputManager.h"
#include "runtime/Object.h"

namespace corvexa::input::keyboard {

class CvxKeyboard : public runtime::Object, public ICvxInputManager {
public:
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
  void destroy() override {}
};

} // namespace corvexa::input::keyboard
