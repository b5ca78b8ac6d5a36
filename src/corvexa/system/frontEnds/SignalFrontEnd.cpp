/*
 * Creates the signals through which the engine announces state switches, resets, starts, updates,
 * draws, resizes and focus changes. Nothing is dispatched here. Listeners must be added after
 * init, and a second init would replace the signal objects and leave earlier listeners on the old
 * ones.
 */
#include "corvexa/system/frontEnds/SignalFrontEnd.h"

#include "runtime/Make.h"

namespace corvexa::system::frontEnds {

void SignalFrontEnd::init() {
  using runtime::make;
  preStateSwitch = make<util::CvxSignal0>();
  postStateSwitch = make<util::CvxSignal0>();
  preStateCreate = make<util::CvxSignal1<std::shared_ptr<CvxState>>>();
  gameResized = make<util::CvxSignal2<int32_t, int32_t>>();
  preGameReset = make<util::CvxSignal0>();
  postGameReset = make<util::CvxSignal0>();
  preGameStart = make<util::CvxSignal0>();
  postGameStart = make<util::CvxSignal0>();
  preUpdate = make<util::CvxSignal0>();
  postUpdate = make<util::CvxSignal0>();
  preDraw = make<util::CvxSignal0>();
  postDraw = make<util::CvxSignal0>();
  focusGained = make<util::CvxSignal0>();
  focusLost = make<util::CvxSignal0>();
}

} // namespace corvexa::system::frontEnds
