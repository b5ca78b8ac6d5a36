#pragma once
// Fires while CvxG::keys has the key (ANY and NONE included) in the trigger state.
#include "corvexa/input/actions/CvxActionInput.h"

namespace corvexa::input::actions {

class CvxActionInputDigitalKeyboard : public CvxActionInputDigital {
  friend runtime::Access;

protected:
  CvxActionInputDigitalKeyboard() = default;

public:
  void init(int32_t keyCode, int32_t trigger);
  bool check(CvxAction& action) override;
};

} // namespace corvexa::input::actions
