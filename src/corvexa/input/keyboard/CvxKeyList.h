#pragma once
// The keyboard's key lists.
#include "corvexa/input/CvxBaseKeyList.h"

namespace corvexa::input::keyboard {

class CvxKeyList : public CvxBaseKeyList {
  friend runtime::Access;

protected:
  CvxKeyList() = default;
};

} // namespace corvexa::input::keyboard
