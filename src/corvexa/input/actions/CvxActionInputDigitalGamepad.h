#pragma once
// Fires from a logical gamepad button (ANY -2, NONE -1, else a mapping's id)
// of one gamepad, of every gamepad or of the first with input. It keeps an
// input of its own, so JUST_PRESSED means "went down in this binding's view",
// whichever button that was.
#include <cstdint>
#include <memory>

#include "corvexa/input/CvxInput.h"
#include "corvexa/input/actions/CvxActionInput.h"

namespace corvexa::input::actions {

class CvxActionInputDigitalGamepad : public CvxActionInputDigital {
  friend runtime::Access;

protected:
  CvxActionInputDigitalGamepad() = default;

public:
  std::shared_ptr<CvxInput> input;  // moved only by press and release in update

  void init(int32_t buttonID, int32_t trigger, int32_t gamepadID = CvxInputDeviceID::FIRST_ACTIVE);

  void update() override;
  bool check(CvxAction& action) override;

private:
  void press();
  void release();
};

} // namespace corvexa::input::actions
