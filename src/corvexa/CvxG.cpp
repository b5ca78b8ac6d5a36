#include "corvexa/CvxG.h"

#include "corvexa/math/CvxRandom.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/system/scaleModes/RatioScaleMode.h"
#include "runtime/Make.h"

namespace corvexa {

void CvxG::initStatics() {
  static bool done = false;
  if (done) return;
  done = true;
  scaleMode = runtime::make<system::scaleModes::RatioScaleMode>();
  random = runtime::make<math::CvxRandom>();
  cameras = runtime::make<system::frontEnds::CameraFrontEnd>();
  signals = runtime::make<system::frontEnds::SignalFrontEnd>();
}

} // namespace corvexa
