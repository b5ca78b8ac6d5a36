#include "corvexa/CvxSubState.h"

namespace corvexa {

void CvxSubState::init(uint32_t bgColor) {
  _created = false;
  CvxState::init();
  closeCallback = nullptr;
  openCallback = nullptr;
  set_bgColor(bgColor);
}

void CvxSubState::close() {
  std::shared_ptr<CvxState> parent = _parentState.lock();
  if (parent && parent->subState.get() == this) parent->closeSubState();
}

void CvxSubState::draw() {
  CvxState::draw();
}

void CvxSubState::destroy() {
  CvxState::destroy();
  closeCallback = nullptr;
  openCallback = nullptr;
  _parentState.reset();
}

uint32_t CvxSubState::set_bgColor(uint32_t value) {
  _bgColor = value;
  return _bgColor;
}

} // namespace corvexa
