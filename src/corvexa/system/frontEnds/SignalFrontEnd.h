#pragma once
// The engine's global signals (CvxG::signals), dispatched only by the game
// object at fixed points of start, reset, state switches, the frame loop,
// resizing and focus changes.
#include <cstdint>
#include <memory>

#include "corvexa/util/CvxSignal.h"
#include "runtime/Object.h"

namespace corvexa {
class CvxState;
}

namespace corvexa::system::frontEnds {

class SignalFrontEnd : public runtime::Object {
  friend runtime::Access;

protected:
  SignalFrontEnd() = default;

public:
  using Signal0 = std::shared_ptr<util::CvxSignal0>;

  Signal0 preStateSwitch;   // after cameras, inputs and sounds are reset, before the old state goes
  Signal0 postStateSwitch;  // after the new state's create
  std::shared_ptr<util::CvxSignal1<std::shared_ptr<CvxState>>> preStateCreate;  // the new, already current state
  std::shared_ptr<util::CvxSignal2<int32_t, int32_t>> gameResized;  // width, height
  Signal0 preGameReset;
  Signal0 postGameReset;
  Signal0 preGameStart;   // only in the switch that creates the initial state after a reset
  Signal0 postGameStart;
  Signal0 preUpdate;
  Signal0 postUpdate;
  Signal0 preDraw;
  Signal0 postDraw;
  Signal0 focusGained;
  Signal0 focusLost;

  void init();
};

} // namespace corvexa::system::frontEnds
