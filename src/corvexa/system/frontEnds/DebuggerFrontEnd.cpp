/*
 * Creates the visibility signal, which stays null until init has run.
 */
#include "corvexa/system/frontEnds/DebuggerFrontEnd.h"

#include "runtime/Make.h"

namespace corvexa::system::frontEnds {

void DebuggerFrontEnd::init() {
  visibilityChanged = runtime::make<util::CvxSignal0>();
}

} // namespace corvexa::system::frontEnds
