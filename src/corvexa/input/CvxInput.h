#pragma once
// One digital input (a key, a mouse button, a gamepad control): events call
// press and release between update steps, the owner calls update once per
// step, and a change reads as JUST_PRESSED or JUST_RELEASED for one step.
#include <cstdint>

#include "corvexa/input/ICvxInput.h"
#include "runtime/Object.h"

namespace corvexa::input {

class CvxInput : public runtime::Object, public ICvxInput {
  friend runtime::Access;

protected:
  CvxInput() = default;

public:
  static constexpr int32_t JUST_RELEASED = -1;
  static constexpr int32_t RELEASED = 0;
  static constexpr int32_t PRESSED = 1;
  static constexpr int32_t JUST_PRESSED = 2;

  int32_t ID = 0;
  int32_t current = RELEASED;
  int32_t last = RELEASED;

  void init(int32_t ID);

  void press();
  // A release of a press that no update has seen yet waits for the step after
  // the one that shows JUST_PRESSED, so a tap between two steps is never lost.
  void release();
  virtual void update();
  void reset();  // RELEASED at once, with nothing pending
  // Takes a press as seen without ageing the state, for an owner that moves the input by press
  // and release alone: its next release then applies at once.
  void settle() { _pressUnseen = false; }
  bool hasState(int32_t state) const;

private:
  void applyRelease();

  bool _pressUnseen = false;     // went down since the last update
  bool _releasePending = false;  // a tap's release, applied by the next update
};

} // namespace corvexa::input
