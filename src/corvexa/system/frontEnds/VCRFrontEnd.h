#pragma once
#include "runtime/Object.h"

namespace corvexa::system::frontEnds {

// Two flags that hold the frame loop and let it through one frame at a time.
class VCRFrontEnd : public runtime::Object {
  friend runtime::Access;

protected:
  VCRFrontEnd() = default;

public:
  bool paused = false;         // no step and no draw unless a step is asked for or a switch is pending
  bool stepRequested = false;  // lets one frame through while paused; the frame loop clears it
};

} // namespace corvexa::system::frontEnds
