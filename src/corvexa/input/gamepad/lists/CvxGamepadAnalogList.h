#pragma once
// A gamepad's analog values and whether its sticks' axes just left or just
// came back into the dead zone.
#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace corvexa::input::gamepad {
class CvxGamepad;
}

namespace corvexa::input::gamepad::lists {

class CvxGamepadAnalogValueList : public runtime::Object {
  friend runtime::Access;

protected:
  CvxGamepadAnalogValueList() = default;

public:
  void init(const std::shared_ptr<CvxGamepad>& gamepad);

  double getXAxis(int32_t stickID) const;  // dead zone and dead-zone mode applied
  double getYAxis(int32_t stickID) const;
  double getAxis(int32_t axisID) const;    // a logical axis id
  double get_LEFT_STICK_X() const;
  double get_LEFT_STICK_Y() const;
  double get_RIGHT_STICK_X() const;
  double get_RIGHT_STICK_Y() const;
  double get_LEFT_TRIGGER() const;
  double get_RIGHT_TRIGGER() const;
  double get_POINTER_X() const;  // whether or not the mapping supports a pointer
  double get_POINTER_Y() const;

private:
  std::weak_ptr<CvxGamepad> gamepad_;
};

// An axis counts as moved while its control's button is pressed, that is outside the dead zone.
class CvxGamepadAnalogStateList : public runtime::Object {
  friend runtime::Access;

protected:
  CvxGamepadAnalogStateList() = default;

public:
  int32_t status = 0;

  void init(int32_t status, const std::shared_ptr<CvxGamepad>& gamepad);

  bool checkRaw(int32_t rawID, int32_t state) const;
  bool checkX(int32_t stickID) const;
  bool checkY(int32_t stickID) const;
  bool checkXY(int32_t stickID) const;  // the stick as a whole
  bool get_LEFT_STICK() const;
  bool get_LEFT_STICK_X() const;
  bool get_LEFT_STICK_Y() const;
  bool get_RIGHT_STICK() const;
  bool get_RIGHT_STICK_X() const;
  bool get_RIGHT_STICK_Y() const;

private:
  std::weak_ptr<CvxGamepad> gamepad_;
};

class CvxGamepadAnalogList : public runtime::Object {
  friend runtime::Access;

protected:
  CvxGamepadAnalogList() = default;

public:
  std::shared_ptr<CvxGamepadAnalogValueList> value;
  std::shared_ptr<CvxGamepadAnalogStateList> justMoved;     // JUST_PRESSED
  std::shared_ptr<CvxGamepadAnalogStateList> justReleased;  // JUST_RELEASED

  void init(const std::shared_ptr<CvxGamepad>& gamepad);
};

} // namespace corvexa::input::gamepad::lists
