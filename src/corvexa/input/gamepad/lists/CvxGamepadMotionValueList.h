/*
 * Declares two independent views of one gamepad, each gated by its own support flag. Each is bound
 * once through init and keeps only a weak reference, so holding a view does not keep the gamepad
 * alive.
 */
#pragma once
// Tilt and pointer values of a gamepad; 0 while its mapping does not support them.
#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace corvexa::input::gamepad {
class CvxGamepad;
}

namespace corvexa::input::gamepad::lists {

class CvxGamepadMotionValueList : public runtime::Object {
  friend runtime::Access;

protected:
  CvxGamepadMotionValueList() = default;

public:
  void init(const std::shared_ptr<CvxGamepad>& gamepad);

  bool get_isSupported() const;
  // Checks the support flag but not the id, so any logical axis id is passed on.
  double getAxis(int32_t axisID) const;
  double get_TILT_PITCH() const;
  double get_TILT_ROLL() const;

private:
  std::weak_ptr<CvxGamepad> gamepad_;
};

class CvxGamepadPointerValueList : public runtime::Object {
  friend runtime::Access;

protected:
  CvxGamepadPointerValueList() = default;

public:
  void init(const std::shared_ptr<CvxGamepad>& gamepad);

  bool get_isSupported() const;
  double getAxis(int32_t axisID) const;
  double get_X() const;
  double get_Y() const;

private:
  std::weak_ptr<CvxGamepad> gamepad_;
};

} // namespace corvexa::input::gamepad::lists
