#include "corvexa/CvxG.h"

#include "corvexa/math/CvxRandom.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Make.h"

namespace corvexa {

void CvxG::initStatics() {
  static bool done = false;
  if (done) return;
  done = true;
  random = runtime::make<math::CvxRandom>();
  signals = runtime::make<system::frontEnds::SignalFrontEnd>();
}

} // namespace corvexa
