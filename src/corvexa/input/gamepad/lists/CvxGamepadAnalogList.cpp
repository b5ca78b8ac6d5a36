/*
 * Answers questions about a gamepad's sticks and axes by asking the gamepad at each call, with no
 * values cached here. A logical stick id goes through the gamepad's current mapping to a stick
 * record, whose raw axis ids then select an axis value or a button state. The value list returns
 * numbers, while the two state lists run the same checks with a different status. All of them hold
 * the gamepad weakly and answer 0 or false once it is gone.
 */
#include "corvexa/input/gamepad/lists/CvxGamepadAnalogList.h"

#include "corvexa/input/CvxInput.h"
#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/mappings/CvxGamepadMapping.h"
#include "runtime/Make.h"

namespace corvexa::input::gamepad::lists {

namespace {
using ID = CvxGamepadInputID;

// Null when the gamepad or its mapping is missing, and also when the id is not one of the two
// stick ids or the model lacks that stick.
id::StickRecord stickOf(const std::shared_ptr<CvxGamepad>& gamepad, int32_t stickID) {
  return gamepad && gamepad->mapping ? gamepad->mapping->getAnalogStick(stickID) : nullptr;
}
} // namespace

void CvxGamepadAnalogValueList::init(const std::shared_ptr<CvxGamepad>& gamepad) {
  runtime::Object::init();
  gamepad_ = gamepad;
}

// The locked pointer keeps the gamepad alive until the call returns; an expired one gives 0.
double CvxGamepadAnalogValueList::getXAxis(int32_t stickID) const {
  std::shared_ptr<CvxGamepad> gamepad = gamepad_.lock();
  return gamepad ? gamepad->getAnalogXAxisValue(stickOf(gamepad, stickID)) : 0;
}

double CvxGamepadAnalogValueList::getYAxis(int32_t stickID) const {
  std::shared_ptr<CvxGamepad> gamepad = gamepad_.lock();
  return gamepad ? gamepad->getAnalogYAxisValue(stickOf(gamepad, stickID)) : 0;
}

double CvxGamepadAnalogValueList::getAxis(int32_t axisID) const {
  std::shared_ptr<CvxGamepad> gamepad = gamepad_.lock();
  return gamepad ? gamepad->getAxis(axisID) : 0;
}

double CvxGamepadAnalogValueList::get_LEFT_STICK_X() const { return getXAxis(ID::LEFT_ANALOG_STICK); }
double CvxGamepadAnalogValueList::get_LEFT_STICK_Y() const { return getYAxis(ID::LEFT_ANALOG_STICK); }
double CvxGamepadAnalogValueList::get_RIGHT_STICK_X() const { return getXAxis(ID::RIGHT_ANALOG_STICK); }
double CvxGamepadAnalogValueList::get_RIGHT_STICK_Y() const { return getYAxis(ID::RIGHT_ANALOG_STICK); }
// Triggers are single axes, so they skip the stick lookup and go to the gamepad by logical axis
// id.
double CvxGamepadAnalogValueList::get_LEFT_TRIGGER() const { return getAxis(ID::LEFT_TRIGGER); }
double CvxGamepadAnalogValueList::get_RIGHT_TRIGGER() const { return getAxis(ID::RIGHT_TRIGGER); }
double CvxGamepadAnalogValueList::get_POINTER_X() const { return getAxis(ID::POINTER_X); }
double CvxGamepadAnalogValueList::get_POINTER_Y() const { return getAxis(ID::POINTER_Y); }

void CvxGamepadAnalogStateList::init(int32_t status, const std::shared_ptr<CvxGamepad>& gamepad) {
  runtime::Object::init();
  this->status = status;
  gamepad_ = gamepad;
}

// Takes a raw id, not a logical one. A missing gamepad, button set or button gives false for every
// state, RELEASED included, which checkXY depends on.
bool CvxGamepadAnalogStateList::checkRaw(int32_t rawID, int32_t state) const {
  std::shared_ptr<CvxGamepad> gamepad = gamepad_.lock();
  if (!gamepad || !gamepad->buttons) return false;
  std::shared_ptr<CvxGamepadButton> button = gamepad->buttons->get(rawID);
  return button && button->hasState(state);
}

bool CvxGamepadAnalogStateList::checkX(int32_t stickID) const {
  id::StickRecord stick = stickOf(gamepad_.lock(), stickID);
  return stick && checkRaw(stick->x, status);
}

bool CvxGamepadAnalogStateList::checkY(int32_t stickID) const {
  id::StickRecord stick = stickOf(gamepad_.lock(), stickID);
  return stick && checkRaw(stick->y, status);
}

// Treats the two axes as one stick, so that a second axis joining in does not count as a new move.
// With status JUST_PRESSED, x just pressed and y released gives true, but x just pressed while y
// is already held gives false. With JUST_RELEASED, x just released while y is still held gives
// false, as the stick is still out.
bool CvxGamepadAnalogStateList::checkXY(int32_t stickID) const {
  id::StickRecord stick = stickOf(gamepad_.lock(), stickID);
  if (!stick) return false;
  const bool x = checkRaw(stick->x, status);
  const bool y = checkRaw(stick->y, status);
  // Accepts both released states, so an axis that came back in this very update counts as at rest
  // too.
  auto released = [this](int32_t raw) {
    return checkRaw(raw, CvxInput::RELEASED) || checkRaw(raw, CvxInput::JUST_RELEASED);
  };
  if (x && y) return true;
  // Only x is in the state, so y decides. If y has no button, released() is false and so is the
  // result.
  if (x) return released(stick->y);
  if (y) return released(stick->x);
  return false;
}

bool CvxGamepadAnalogStateList::get_LEFT_STICK() const { return checkXY(ID::LEFT_ANALOG_STICK); }
bool CvxGamepadAnalogStateList::get_LEFT_STICK_X() const { return checkX(ID::LEFT_ANALOG_STICK); }
bool CvxGamepadAnalogStateList::get_LEFT_STICK_Y() const { return checkY(ID::LEFT_ANALOG_STICK); }
bool CvxGamepadAnalogStateList::get_RIGHT_STICK() const { return checkXY(ID::RIGHT_ANALOG_STICK); }
bool CvxGamepadAnalogStateList::get_RIGHT_STICK_X() const { return checkX(ID::RIGHT_ANALOG_STICK); }
bool CvxGamepadAnalogStateList::get_RIGHT_STICK_Y() const { return checkY(ID::RIGHT_ANALOG_STICK); }

// The two state lists differ only in the status given here; it is what makes one report moves and
// the other returns.
void CvxGamepadAnalogList::init(const std::shared_ptr<CvxGamepad>& gamepad) {
  runtime::Object::init();
  value = runtime::make<CvxGamepadAnalogValueList>(gamepad);
  justMoved = runtime::make<CvxGamepadAnalogStateList>(CvxInput::JUST_PRESSED, gamepad);
  justReleased = runtime::make<CvxGamepadAnalogStateList>(CvxInput::JUST_RELEASED, gamepad);
}

} // namespace corvexa::input::gamepad::lists
