/*
 * Stores what a binding listens to; the digital variant fixes the type to DIGITAL. Derived
 * bindings call these from their own init and supply the device test by overriding check.
 */
#include "corvexa/input/actions/CvxActionInput.h"

namespace corvexa::input::actions {

void CvxActionInput::init(CvxInputType type, CvxInputDevice device, int32_t inputID, int32_t trigger,
                          int32_t deviceID) {
  runtime::Object::init();
  this->type = type;
  this->device = device;
  this->inputID = inputID;
  this->trigger = trigger;
  this->deviceID = deviceID;
}

void CvxActionInputDigital::init(CvxInputDevice device, int32_t inputID, int32_t trigger, int32_t deviceID) {
  CvxActionInput::init(CvxInputType::DIGITAL, device, inputID, trigger, deviceID);
}

} // namespace corvexa::input::actions
