#pragma once
#include <memory>

#include "corvexa/util/CvxSignal.h"
#include "runtime/Object.h"

namespace corvexa::system::frontEnds {

// Whether the debug overlay shows, and a signal for those who follow it.
class DebuggerFrontEnd : public runtime::Object {
  friend runtime::Access;

protected:
  DebuggerFrontEnd() = default;

public:
  std::shared_ptr<util::CvxSignal0> visibilityChanged;
  bool visible = false;

  void init();
};

} // namespace corvexa::system::frontEnds
