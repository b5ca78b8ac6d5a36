#include "corvexa/CvxG.h"

#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Make.h"

namespace corvexa {

void CvxG::initStatics() {
  static bool done = false;
  if (done) return;
  done = true;
  signals = runtime::make<system::frontEnds::SignalFrontEnd>();
}

} // namespace corvexa
