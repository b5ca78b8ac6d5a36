/*
 * Turns raw control values into button states and answers queries about them. Two paths leave the
 * device: update copies each control into the button with the same raw id and derives
 * stick-direction presses, while the axis getters read the device live. Button queries therefore
 * show the last update, and axis queries the present moment. Logical ids pass through the mapping
 * to become raw ids first. Until _device is set after init, update does nothing and axis values
 * are 0.
 */
#include "corvexa/input/gamepad/CvxGamepad.h"

#include <cmath>

#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/CvxGamepadManager.h"
#include "corvexa/input/gamepad/lists/CvxGamepadAnalogList.h"
#include "corvexa/input/gamepad/lists/CvxGamepadButtonList.h"
#include "corvexa/input/gamepad/lists/CvxGamepadMotionValueList.h"
#include "corvexa/input/gamepad/mappings/FixedTableMappings.h"
#include "corvexa/input/gamepad/mappings/WiiRemoteMappings.h"
#include "lumo/ui/GameInputControl.h"
#include "lumo/ui/GameInputDevice.h"
#include "runtime/Make.h"

namespace corvexa::input::gamepad {

using runtime::make;

void CvxGamepad::init(int32_t id, const std::shared_ptr<CvxGamepadManager>& manager,
                      std::optional<CvxGamepadModel> model, std::optional<CvxGamepadAttachment> attachment) {
  runtime::Object::init();
  buttons = std::make_shared<runtime::Array<std::shared_ptr<CvxGamepadButton>>>();
  axis = std::make_shared<runtime::Array<double>>(std::vector<double>(6, 0.0));
  this->id = id;
  this->manager = manager;
  std::shared_ptr<CvxGamepad> self = sharedAs<CvxGamepad>();
  pressed = make<lists::CvxGamepadButtonList>(CvxInput::PRESSED, self);
  released = make<lists::CvxGamepadButtonList>(CvxInput::RELEASED, self);
  justPressed = make<lists::CvxGamepadButtonList>(CvxInput::JUST_PRESSED, self);
  justReleased = make<lists::CvxGamepadButtonList>(CvxInput::JUST_RELEASED, self);
  analog = make<lists::CvxGamepadAnalogList>(self);
  motion = make<lists::CvxGamepadMotionValueList>(self);
  pointer = make<lists::CvxGamepadPointerValueList>(self);
  this->attachment = attachment.value_or(this->attachment);  // none given: the field's default
  // The attachment must be settled before this call, because the mapping built here is made with
  // it.
  set_model(model.value_or(model_));
  detectedModel = model_;
}

// Assigning attachment alone leaves the current mapping as it is; calling this again, even with
// the same model, builds one with the new attachment.
CvxGamepadModel CvxGamepad::set_model(CvxGamepadModel model) {
  model_ = model;
  mapping = createMappingForModel(model);
  return model;
}

double CvxGamepad::get_deadZone() const {
  // The weak pointer yields null for a gamepad made without a manager, after destroy, or once the
  // manager is gone; the gamepad's own _deadZone applies then.
  std::shared_ptr<CvxGamepadManager> owner = manager.lock();
  return owner && owner->globalDeadZone ? *owner->globalDeadZone : _deadZone;
}

std::shared_ptr<mappings::CvxGamepadMapping> CvxGamepad::createMappingForModel(CvxGamepadModel model) const {
  using namespace mappings;
  switch (model) {
  // The platform delivers a Logitech pad in the same controller layout as every pad, which
  // the pad's own numbering would misread (A on the left stick's vertical axis).
  case CvxGamepadModel::LOGITECH: return make<XInputMapping>(attachment);
  case CvxGamepadModel::OUYA: return make<OUYAMapping>(attachment);
  case CvxGamepadModel::PS4: return make<PS4Mapping>(attachment);
  case CvxGamepadModel::PSVITA: return make<PSVitaMapping>(attachment);
  case CvxGamepadModel::XINPUT: return make<XInputMapping>(attachment);
  case CvxGamepadModel::MAYFLASH_WII_REMOTE: return make<MayflashWiiRemoteMapping>(attachment);
  case CvxGamepadModel::WII_REMOTE: return make<WiiRemoteMapping>(attachment);
  case CvxGamepadModel::MFI: return make<MFiMapping>(attachment);
  case CvxGamepadModel::SWITCH_PRO: return make<SwitchProMapping>(attachment);
  case CvxGamepadModel::SWITCH_JOYCON_LEFT: return make<SwitchJoyconLeftMapping>(attachment);
  case CvxGamepadModel::SWITCH_JOYCON_RIGHT: return make<SwitchJoyconRightMapping>(attachment);
  // UNKNOWN and values outside the enum fall through to the XInput layout, so the result is always
  // a mapping.
  case CvxGamepadModel::UNKNOWN: break;
  }
  return make<XInputMapping>(attachment);
}

void CvxGamepad::update() {
  if (!_device || !buttons) return;
  const int32_t controls = _device->get_numControls();
  for (int32_t i = 0; i < controls; ++i) {
    std::shared_ptr<lumo::ui::GameInputControl> control = _device->getControlAt(i);
    if (!control) continue;  // listed but not there: nothing to read
    const double value = control->get_value();
    std::shared_ptr<CvxGamepadButton> button = getButton(i);
    // Must run before button->value is overwritten, since the previous value is what tells a
    // threshold crossing from a stick that merely stays pushed.
    if (isAxisForAnalogStick(i)) handleAxisMove(i, value, button->value);
    button->value = value;
    const double deadZone = get_deadZone();
    // Both comparisons are strict, so a value exactly at the dead zone, or NaN, leaves the button
    // as it was. With a dead zone of 0.15, 0.1 releases while 0.2 and -0.2 both press.
    if (std::fabs(value) < deadZone) {
      button->release();
    } else if (std::fabs(value) > deadZone) {
      button->press();
    }
  }
  // Kept apart from the reading loop so that each button is updated once per pass, after every
  // press and release, including direction buttons that another control's axis has pressed.
  for (const std::shared_ptr<CvxGamepadButton>& button : *buttons)
    if (button) button->update();
}

void CvxGamepad::reset() {
  if (buttons)
    for (const std::shared_ptr<CvxGamepadButton>& button : *buttons)
      if (button) button->reset();
  if (axis)
    for (double& value : *axis) value = 0;
}

void CvxGamepad::destroy() {
  connected = false;
  // A null array is what turns update into a no-op and makes getButton return null from here on.
  buttons = nullptr;
  axis = nullptr;
  manager.reset();
}

std::shared_ptr<CvxGamepadButton> CvxGamepad::getButton(int32_t rawID) {
  if (rawID < 0 || !buttons) return nullptr;
  std::shared_ptr<CvxGamepadButton> button = buttons->get(rawID);
  if (!button) {
    button = make<CvxGamepadButton>(rawID);
    buttons->set(rawID, button);
  }
  return button;
}

bool CvxGamepad::anyButton(int32_t state) const {
  if (!buttons) return false;
  for (const std::shared_ptr<CvxGamepadButton>& button : *buttons)
    if (button && button->hasState(state)) return true;
  return false;
}

bool CvxGamepad::anyInput() const {
  if (anyButton(CvxInput::PRESSED)) return true;
  if (axis)
    for (double value : *axis)
      if (!(value == 0)) return true;  // NaN counts as moved
  return false;
}

bool CvxGamepad::hasButtonState(int32_t logicalID, int32_t state) const {
  if (logicalID == CvxGamepadInputID::ANY) return anyButton(state);
  // Also true once the buttons are gone, since anyButton then finds none.
  if (logicalID == CvxGamepadInputID::NONE) return !anyButton(state);
  const int32_t raw = mapping ? mapping->getRawID(logicalID) : -1;
  // Looks in the array without creating anything, unlike getButton, so a control that never got a
  // button is in no state at all, not even released.
  std::shared_ptr<CvxGamepadButton> button = buttons ? buttons->get(raw) : nullptr;
  return button && button->hasState(state);
}

double CvxGamepad::getAxis(int32_t logicalAxisID) const {
  const double value = getAxisValue(mapping ? mapping->getRawID(logicalAxisID) : -1);
  // The value passes unscaled: with a dead zone of 0.15, 0.15 gives 0 and 0.16 gives 0.16, so the
  // result jumps at the edge instead of rising from zero.
  return std::fabs(value) > get_deadZone() ? value : 0;
}

double CvxGamepad::getAxisValue(int32_t rawAxisID) const {
  if (rawAxisID == -1 || !_device || !_device->get_enabled()) return 0;
  if (rawAxisID < 0 || rawAxisID >= _device->get_numControls()) return 0;
  std::shared_ptr<lumo::ui::GameInputControl> control = _device->getControlAt(rawAxisID);
  const double value = control ? control->get_value() : 0;
  // The stick test comes first because it is false without a mapping, which keeps the dereference
  // after it from meeting null. It also limits flipping to stick axes; other controls keep their
  // sign.
  return isAxisForAnalogStick(rawAxisID) && mapping->isAxisFlipped(rawAxisID) ? -value : value;
}

double CvxGamepad::getAnalogXAxisValue(const id::StickRecord& stick) const {
  if (!stick) return 0;
  return deadZoneMode == CvxGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                          : getAnalogAxisValueIndependent(stick->x);
}

double CvxGamepad::getAnalogYAxisValue(const id::StickRecord& stick) const {
  if (!stick) return 0;
  return deadZoneMode == CvxGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                          : getAnalogAxisValueIndependent(stick->y);
}

double CvxGamepad::getAnalogAxisValueIndependent(int32_t rawAxisID) const {
  const double value = getAxisValue(rawAxisID);
  return std::fabs(value) > get_deadZone() ? value : 0;
}

double CvxGamepad::getAnalogAxisValueCircular(const id::StickRecord& stick, int32_t rawAxisID) const {
  if (!stick) return 0;
  const double x = getAxisValue(stick->x);
  const double y = getAxisValue(stick->y);
  // The length of the whole stick vector decides, but only the requested axis is returned. With a
  // dead zone of 0.15 and both axes at 0.12 the length is about 0.17, so 0.12 passes here, while
  // the independent mode would give 0.
  return std::sqrt(x * x + y * y) > get_deadZone() ? getAxisValue(rawAxisID) : 0;
}

// A mapping may leave either stick null, and a null stick matches no axis.
bool CvxGamepad::isAxisForAnalogStick(int32_t rawAxisID) const {
  if (!mapping) return false;
  const id::StickRecord& left = mapping->leftStick;
  const id::StickRecord& right = mapping->rightStick;
  return (left && (rawAxisID == left->x || rawAxisID == left->y)) ||
         (right && (rawAxisID == right->x || rawAxisID == right->y));
}

void CvxGamepad::handleAxisMove(int32_t rawAxisID, double value, double oldValue) {
  if (!mapping) return;
  // update passes values straight from the device, so the flip that getAxisValue applies is
  // repeated here. Old and new value must flip together, or a steady stick would look as if it had
  // crossed the threshold.
  if (mapping->isAxisFlipped(rawAxisID)) {
    value = -value;
    oldValue = -oldValue;
  }
  const id::StickRecord& left = mapping->leftStick;
  const id::StickRecord& right = mapping->rightStick;
  id::StickRecord stick;
  if (left && (rawAxisID == left->x || rawAxisID == left->y)) {
    stick = left;
  } else if (right && (rawAxisID == right->x || rawAxisID == right->y)) {
    stick = right;
  }
  if (!stick) return;
  if (stick->mode != CvxAnalogToDigitalMode::ONLY_DIGITAL && stick->mode != CvxAnalogToDigitalMode::BOTH) return;
  // Both directions are checked for each move, since one reading can leave one and enter the
  // other. With a threshold of 0.5, an x axis going from 0.8 to -0.8 releases right in the first
  // call and presses left in the second.
  handleAxisMoveSub(stick, rawAxisID, value, oldValue, 1);
  handleAxisMoveSub(stick, rawAxisID, value, oldValue, -1);
}

void CvxGamepad::handleAxisMoveSub(const id::StickRecord& stick, int32_t rawAxisID, double value, double oldValue,
                                   double sign) {
  if (!stick) return;
  int32_t direction = -1;
  if (rawAxisID == stick->x) {
    direction = sign < 0 ? stick->rawLeft : stick->rawRight;
  } else if (rawAxisID == stick->y) {
    // A negative y, after any flip, means up.
    direction = sign < 0 ? stick->rawUp : stick->rawDown;
  }
  if (direction == -1) return;
  const double threshold = stick->digitalThreshold;
  const double signedValue = sign * value;
  const double signedOld = sign * oldValue;
  // Only a crossing acts, so a held stick does not press again on each update. With a threshold of
  // 0.5, 0.3 to 0.6 presses, 0.6 to 0.9 does nothing, and 0.9 to 0.5 releases, because the
  // threshold itself counts as not pushed.
  if (signedValue > threshold && threshold >= signedOld) {
    if (std::shared_ptr<CvxGamepadButton> button = getButton(direction)) button->press();
  } else if (threshold >= signedValue && signedOld > threshold) {
    if (std::shared_ptr<CvxGamepadButton> button = getButton(direction)) button->release();
  }
}

} // namespace corvexa::input::gamepad
