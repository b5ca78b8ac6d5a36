/*
 * Reads tilt and pointer axes from a gamepad, but only when its mapping declares support for them.
 * Both lists share one helper, which takes the support flag to test as a member pointer, so they
 * differ only in the flag and the axis ids they pass. The gamepad and mapping are looked up at
 * each call.
 */
#include "corvexa/input/gamepad/lists/CvxGamepadMotionValueList.h"

#include "corvexa/input/gamepad/CvxGamepad.h"
#include "corvexa/input/gamepad/CvxGamepadInputID.h"
#include "corvexa/input/gamepad/mappings/CvxGamepadMapping.h"

namespace corvexa::input::gamepad::lists {

namespace {
using ID = CvxGamepadInputID;

// The flag is read from the gamepad's current mapping, so replacing the mapping changes the answer
// at the next call. A missing gamepad, a missing mapping or a false flag gives 0, which looks the
// same as an axis at rest; get_isSupported tells them apart.
double supportedAxis(const std::weak_ptr<CvxGamepad>& weak, bool mappings::CvxGamepadMapping::*flag, int32_t axisID) {
  std::shared_ptr<CvxGamepad> gamepad = weak.lock();
  return gamepad && gamepad->mapping && (*gamepad->mapping).*flag ? gamepad->getAxis(axisID) : 0;
}
} // namespace

void CvxGamepadMotionValueList::init(const std::shared_ptr<CvxGamepad>& gamepad) {
  runtime::Object::init();
  gamepad_ = gamepad;
}

bool CvxGamepadMotionValueList::get_isSupported() const {
  std::shared_ptr<CvxGamepad> gamepad = gamepad_.lock();
  return gamepad && gamepad->mapping && gamepad->mapping->supportsMotion;
}

double CvxGamepadMotionValueList::getAxis(int32_t axisID) const {
  return supportedAxis(gamepad_, &mappings::CvxGamepadMapping::supportsMotion, axisID);
}

double CvxGamepadMotionValueList::get_TILT_PITCH() const { return getAxis(ID::TILT_PITCH); }
double CvxGamepadMotionValueList::get_TILT_ROLL() const { return getAxis(ID::TILT_ROLL); }

void CvxGamepadPointerValueList::init(const std::shared_ptr<CvxGamepad>& gamepad) {
  runtime::Object::init();
  gamepad_ = gamepad;
}

bool CvxGamepadPointerValueList::get_isSupported() const {
  std::shared_ptr<CvxGamepad> gamepad = gamepad_.lock();
  return gamepad && gamepad->mapping && gamepad->mapping->supportsPointer;
}

// Unlike POINTER_X and POINTER_Y of the analog value list, which skip the flag, this gives 0
// without pointer support.
double CvxGamepadPointerValueList::getAxis(int32_t axisID) const {
  return supportedAxis(gamepad_, &mappings::CvxGamepadMapping::supportsPointer, axisID);
}

double CvxGamepadPointerValueList::get_X() const { return getAxis(ID::POINTER_X); }
double CvxGamepadPointerValueList::get_Y() const { return getAxis(ID::POINTER_Y); }

} // namespace corvexa::input::gamepad::lists
