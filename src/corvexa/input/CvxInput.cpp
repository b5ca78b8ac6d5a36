/*
 * Turns press and release events into a state that lasts whole update steps. Events change current
 * at once, while update ages the two JUST_ states and applies a held-back release. The two flags
 * remember a press that no update has seen and a release waiting behind it.
 */
#include "corvexa/input/CvxInput.h"

namespace corvexa::input {

void CvxInput::init(int32_t ID) {
  runtime::Object::init();
  this->ID = ID;
}

void CvxInput::press() {
  if (_releasePending) {
    _releasePending = false;
    if (_pressUnseen) return;  // released and pressed again in one gap: one fresh press
    // The press was already shown, so the owed release goes first; current is then JUST_RELEASED
    // and this press reads as JUST_PRESSED, not PRESSED.
    applyRelease();
  }
  last = current;
  _pressUnseen = !(current == PRESSED || current == JUST_PRESSED);
  current = _pressUnseen ? JUST_PRESSED : PRESSED;
}

void CvxInput::release() {
  if (_releasePending) return;
  if (_pressUnseen) {
    _releasePending = true;
    return;
  }
  applyRelease();
}

void CvxInput::applyRelease() {
  last = current;
  current = current == PRESSED || current == JUST_PRESSED ? JUST_RELEASED : RELEASED;
}

void CvxInput::update() {
  if (_releasePending && !_pressUnseen) {
    _releasePending = false;
    applyRelease();
  }
  _pressUnseen = false;
  // A press leaves last at the old state, so the first update only copies current to last; the
  // second finds both JUST_PRESSED and moves on to PRESSED.
  if (last == JUST_RELEASED && current == JUST_RELEASED) {
    current = last = RELEASED;
  } else if (last == JUST_PRESSED && current == JUST_PRESSED) {
    current = last = PRESSED;
  } else {
    last = current;
  }
}

void CvxInput::reset() {
  current = last = RELEASED;
  _pressUnseen = false;
  _releasePending = false;
}

bool CvxInput::hasState(int32_t state) const {
  switch (state) {
  case JUST_RELEASED: return current == JUST_RELEASED;
  case RELEASED: return current == RELEASED || current == JUST_RELEASED;
  case PRESSED: return current == PRESSED || current == JUST_PRESSED;
  case JUST_PRESSED: return current == JUST_PRESSED;
  default: return false;
  }
}

} // namespace corvexa::input
