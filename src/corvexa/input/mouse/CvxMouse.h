#pragma once
// The mouse manager (CvxG::mouse), second in the input list. So far it only
// keeps the sprite that will hold its cursor; it has no buttons yet.
#include <memory>

#include "corvexa/input/ICvxInputManager.h"
#include "lumo/display/Sprite.h"
#include "runtime/Object.h"

namespace corvexa::input::mouse {

class CvxMouse : public runtime::Object, public ICvxInputManager {
public:
  std::shared_ptr<lumo::display::Sprite> cursorContainer;  // follows the pointer

  void init(std::shared_ptr<lumo::display::Sprite> cursorContainer);

  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
  void destroy() override;  // lets the cursor container go
};

} // namespace corvexa::input::mouse
