#pragma once
// A binding: one control of one kind of device and the state in which it
// fires. Actions ask their bindings once per evaluation.
#include <cstdint>

#include "corvexa/input/actions/CvxInputDevice.h"
#include "corvexa/input/actions/CvxInputType.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Object.h"

namespace corvexa::input::actions {

class CvxAction;

class CvxActionInput : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxActionInput() = default;

public:
  CvxInputType type = CvxInputType::DIGITAL;
  CvxInputDevice device = CvxInputDevice::UNKNOWN;
  int32_t deviceID = CvxInputDeviceID::FIRST_ACTIVE;
  bool destroyed = false;
  int32_t inputID = 0;  // a key code, a mouse button id or a gamepad button id
  int32_t trigger = 0;  // the input state in which it fires

  void init(CvxInputType type, CvxInputDevice device, int32_t inputID, int32_t trigger,
            int32_t deviceID = CvxInputDeviceID::FIRST_ACTIVE);

  virtual void update() {}
  virtual bool check(CvxAction& action) { return false; }
  void destroy() override { destroyed = true; }  // the action drops it at its next evaluation
};

// A binding that is on or off.
class CvxActionInputDigital : public CvxActionInput {
  friend runtime::Access;

protected:
  CvxActionInputDigital() = default;

public:
  void init(CvxInputDevice device, int32_t inputID, int32_t trigger, int32_t deviceID = CvxInputDeviceID::FIRST_ACTIVE);
};

} // namespace corvexa::input::actions
