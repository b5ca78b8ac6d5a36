#pragma once
// The start-up splash state. So far only the class-wide state class that
// follows it: the splash itself shows nothing yet and never ends.
#include "corvexa/CvxState.h"
#include "runtime/ClassRegistry.h"

namespace corvexa::system {

class CvxSplash : public CvxState {
public:
  static inline runtime::ClassValue nextState = nullptr;  // the state that follows the splash
};

} // namespace corvexa::system
