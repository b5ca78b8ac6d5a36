#pragma once
// Fires while a button of CvxG::mouse (LEFT -1, MIDDLE -2, RIGHT -3) is in the trigger state.
#include "corvexa/input/actions/CvxActionInput.h"

namespace corvexa::input::actions {

class CvxActionInputDigitalMouse : public CvxActionInputDigital {
  friend runtime::Access;

protected:
  CvxActionInputDigitalMouse() = default;

public:
  void init(int32_t buttonID, int32_t trigger);
  bool check(CvxAction& action) override;
};

} // namespace corvexa::input::actions
