#include "corvexa/CvxG.h"

#include "corvexa/EngineClasses.h"
#include "corvexa/math/CvxRandom.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/system/CvxSplash.h"
#include "corvexa/system/CvxVersion.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/frontEnds/DebuggerFrontEnd.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/system/scaleModes/RatioScaleMode.h"
#include "corvexa/util/CvxSave.h"
#include "runtime/Make.h"

namespace corvexa {

using runtime::make;

void CvxG::initStatics() {
  static bool done = false;
  if (done) return;
  done = true;
  registerEngineClasses();
  resetStatics();
}

void CvxG::resetStatics() {
  // Other classes' class-wide values first: CvxG's own may be made from them.
  system::CvxSplash::nextState = nullptr;

  timeScale = 1.0;
  autoPause = true;
  fixedTimestep = true;
  worldDivisions = 6;
  VERSION = make<system::CvxVersion>(4, 9, 0);
  elapsed = 0;
  maxElapsed = 0.1;
  scaleMode = make<system::scaleModes::RatioScaleMode>();
  worldBounds = math::CvxRect::get(0, 0, 0, 0);
  save = make<util::CvxSave>();
  random = make<math::CvxRandom>();
  swipes = std::make_shared<runtime::Array<std::shared_ptr<input::CvxSwipe>>>();
  inputs = make<system::frontEnds::InputFrontEnd>();
  debugger = make<system::frontEnds::DebuggerFrontEnd>();
  cameras = make<system::frontEnds::CameraFrontEnd>();
  initialZoom = 0;
  initialWidth = 0;
  initialHeight = 0;
  signals = make<system::frontEnds::SignalFrontEnd>();

  // Everything else starts empty.
  camera = nullptr;
  game = nullptr;
  updateFramerate = 0;
  drawFramerate = 0;
  renderMethod.reset();
  renderBlit = false;
  renderTile = false;
  width = 0;
  height = 0;
  mouse = nullptr;
  keys = nullptr;
  gamepads = nullptr;
  vcr = nullptr;
  plugins = nullptr;
  sound = nullptr;
}

} // namespace corvexa
