/*
 * Runs a state together with the chain of sub-states open over it. Requests only set fields;
 * tryUpdate applies them through resetSubState once the state's own update has returned, so an
 * overlay is not swapped while its parent is updating. The two signals exist only after someone
 * has asked for them, which is why each dispatch tests for null first.
 */
#include "corvexa/CvxState.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxSubState.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/frontEnds/InputFrontEnd.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/FreedHeap.h"
#include "runtime/Make.h"

namespace corvexa {

void CvxState::init(int32_t maxSize) {
  CvxTypedGroup<CvxBasic>::init(maxSize);
}

void CvxState::tryUpdate(double elapsed) {
  std::shared_ptr<CvxState> held;  // keeps a link alive while it runs
  for (CvxState* state = this; state; state = held.get()) {
    if (state->persistentUpdate || !state->subState) state->update(elapsed);
    if (state->_requestSubStateReset) {
      // Cleared before the reset, so that a request made inside create or openCallback stays
      // pending for the next tryUpdate.
      state->_requestSubStateReset = false;
      state->resetSubState();
    }
    // Read after the reset, so a sub-state opened just now gets its first update in this same
    // pass.
    held = state->subState;
  }
}

void CvxState::draw() {
  if (persistentDraw || !subState) CvxTypedGroup<CvxBasic>::draw();
  if (std::shared_ptr<CvxSubState> open = subState) open->draw();
}

void CvxState::openSubState(const std::shared_ptr<CvxSubState>& requested) {
  _requestSubStateReset = true;
  _requestedSubState = requested;
}

void CvxState::closeSubState() { _requestSubStateReset = true; }

void CvxState::resetSubState() {
  bool destroyed = false;
  if (std::shared_ptr<CvxSubState> closing = subState) {
    if (closing->closeCallback) closing->closeCallback();
    if (_subStateClosed) _subStateClosed->dispatch(closing);
    // The sub-state asked for again is opened again below, so it must survive its closing.
    destroyed = destroySubStates && closing != _requestedSubState;
    if (destroyed) closing->destroy();
  }
  subState = _requestedSubState;
  _requestedSubState = nullptr;
  std::shared_ptr<CvxSubState> opening = subState;
  // An overlay's texts and layers, freed now, would stay in the heap for good.
  if (destroyed && !opening) runtime::giveBackFreedHeap();
  if (!opening) return;
  if (!persistentUpdate) CvxG::inputs->onStateSwitch();
  // The parent link and subState are both set before create runs, because close() called from
  // there needs them to find its parent.
  opening->_parentState = sharedAs<CvxState>();
  if (!opening->_created) {
    opening->_created = true;
    opening->create();
  }
  if (opening->openCallback) opening->openCallback();
  if (_subStateOpened) _subStateOpened->dispatch(opening);
}

void CvxState::destroy() {
  _subStateOpened = util::CvxDestroyUtil::destroy(_subStateOpened);
  _subStateClosed = util::CvxDestroyUtil::destroy(_subStateClosed);
  // The open sub-state is destroyed whatever destroySubStates says, and neither its closeCallback
  // nor the closed signal is called here.
  if (subState) {
    subState->destroy();
    subState = nullptr;
  }
  CvxTypedGroup<CvxBasic>::destroy();
}

uint32_t CvxState::get_bgColor() const { return CvxG::cameras->get_bgColor(); }

uint32_t CvxState::set_bgColor(uint32_t value) { return CvxG::cameras->set_bgColor(value); }

std::shared_ptr<CvxState::SubStateSignal> CvxState::get_subStateOpened() {
  if (!_subStateOpened) _subStateOpened = runtime::make<SubStateSignal>();
  return _subStateOpened;
}

std::shared_ptr<CvxState::SubStateSignal> CvxState::get_subStateClosed() {
  if (!_subStateClosed) _subStateClosed = runtime::make<SubStateSignal>();
  return _subStateClosed;
}

} // namespace corvexa
