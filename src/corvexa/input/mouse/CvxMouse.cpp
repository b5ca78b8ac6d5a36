#include "corvexa/input/mouse/CvxMouse.h"

namespace corvexa::input::mouse {

void CvxMouse::init(std::shared_ptr<lumo::display::Sprite> cursorContainer) {
  this->cursorContainer = std::move(cursorContainer);
}

void CvxMouse::destroy() { cursorContainer = nullptr; }

} // namespace corvexa::input::mouse
