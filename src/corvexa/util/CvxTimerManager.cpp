/*
 * Keeps the list of timers and advances it in two passes, counting first and calling back
 * afterwards, so that callbacks can start, cancel or clear timers without disturbing the count. A
 * timer's _inManager flag mirrors its place in the list, and clear has to reset it.
 */
#include "corvexa/util/CvxTimerManager.h"

#include <cstdint>

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"

namespace corvexa::util {

namespace {

CvxSignal0::Listener clearOf(const std::shared_ptr<CvxTimerManager>& manager) {
  // init and destroy each build their own binding, so removal depends on two bindings of the same
  // manager and method comparing equal.
  return CvxSignal0::Listener::bind(manager, &CvxTimerManager::clear);
}

} // namespace

void CvxTimerManager::init() {
  _timers = std::make_shared<runtime::Array<CvxTimer::Ptr>>();
  CvxBasic::init();
  set_visible(false);
  if (CvxG::signals) CvxG::signals->preStateSwitch->add(clearOf(sharedAs<CvxTimerManager>()));
}

void CvxTimerManager::add(const CvxTimer::Ptr& timer) {
  if (_timers && timer) _timers->push(timer);
}

void CvxTimerManager::remove(const CvxTimer::Ptr& timer) {
  if (!_timers) return;
  int32_t slot = _timers->indexOf(timer);
  if (slot < 0) return;
  (*_timers)[slot] = (*_timers)[_timers->length() - 1];
  // Removing A from [A, B, C] leaves [C, B], so the pass order can change.
  _timers->pop();
}

void CvxTimerManager::clear() {
  if (!_timers) return;
  // A timer taken out must be added again by its next start.
  for (const CvxTimer::Ptr& timer : *_timers)
    if (timer->manager.lock().get() == this) timer->_inManager = false;
  _timers->clear();
}

void CvxTimerManager::update(double elapsed) {
  runtime::Array<CvxTimer::Ptr> ended;  // allocates only once some loop ends
  for (int32_t i = 0; _timers && i < _timers->length(); i++) {
    CvxTimer::Ptr timer = (*_timers)[i];
    // The negated test also skips a time that is NaN, not just a negative one.
    if (!timer->active || timer->finished || !(timer->time >= 0)) continue;
    int32_t loopsBefore = timer->_loopsCounter;
    timer->update(elapsed);
    if (timer->_loopsCounter != loopsBefore) ended.push(timer);
  }
  for (int32_t i = 0; i < ended.length(); i++) ended[i]->onLoopFinished();
}

void CvxTimerManager::destroy() {
  // Must run while the list still exists, or the timers would keep their _inManager flags.
  clear();
  _timers = nullptr;
  if (CvxG::signals) CvxG::signals->preStateSwitch->remove(clearOf(sharedAs<CvxTimerManager>()));
  CvxBasic::destroy();
}

} // namespace corvexa::util
