#include "corvexa/util/CvxTimer.h"

#include <cmath>

#include "corvexa/util/CvxTimerManager.h"
#include "runtime/Number.h"

namespace corvexa::util {

void CvxTimer::init(const std::shared_ptr<CvxTimerManager>& manager) {
  this->manager = manager ? manager : globalManager;
}

CvxTimer::Ptr CvxTimer::start(double time, Callback onComplete, int32_t loops) {
  Ptr self = sharedAs<CvxTimer>();
  if (auto owner = manager.lock(); owner && !_inManager) {
    owner->add(self);
    _inManager = true;
  }
  this->time = std::fabs(time);
  this->loops = runtime::toInt(std::fabs(static_cast<double>(loops)));
  active = true;
  finished = false;
  this->onComplete = std::move(onComplete);
  _timeCounter = 0;
  _loopsCounter = 0;
  return self;
}

void CvxTimer::cancel() {
  active = false;
  finished = true;
  if (auto owner = manager.lock(); owner && _inManager) {
    owner->remove(sharedAs<CvxTimer>());
    _inManager = false;
  }
}

void CvxTimer::update(double elapsed) {
  _timeCounter += elapsed;
  double loopTime = time;
  for (int32_t counted = 0; _timeCounter >= loopTime && active && !finished; counted++) {
    if (counted == LOOPS_COUNTED_ONE_BY_ONE) {
      countSpannedLoops(loopTime);
      break;
    }
    double before = _timeCounter;
    _timeCounter -= loopTime;
    _loopsCounter = runtime::wrapAdd(_loopsCounter, 1);
    if (loops > 0 && _loopsCounter >= loops) finished = true;
    if (!(_timeCounter < before)) {
      countLoopsOfNoLength();
      break;
    }
  }
}

// Once a loop leaves the counter as it was, every further loop would too: a timer with a count
// runs the rest of its loops now, as counting one by one would; one that runs for ever would
// never let the step end, so it counts once per step.
void CvxTimer::countLoopsOfNoLength() {
  if (loops > 0 && !finished) {
    _loopsCounter = loops;
    finished = true;
  }
}

// Here the loop time shortens the counter, so the quotient is finite. The remainder is exact;
// the loops are what it leaves, up to the loops still to run.
void CvxTimer::countSpannedLoops(double loopTime) {
  const double rest = std::fmod(_timeCounter, loopTime);
  double spanned = std::round((_timeCounter - rest) / loopTime);
  if (loops > 0 && spanned >= static_cast<double>(loops - _loopsCounter)) {
    spanned = static_cast<double>(loops - _loopsCounter);
    _timeCounter -= spanned * loopTime;
    finished = true;
  } else {
    _timeCounter = rest;
  }
  // Wrapping at 32 bits, as counting one by one would.
  _loopsCounter = runtime::wrapAdd(_loopsCounter, static_cast<int32_t>(static_cast<uint32_t>(std::fmod(spanned, 4294967296.0))));
}

void CvxTimer::onLoopFinished() {
  if (finished) cancel();
  if (onComplete) onComplete(sharedAs<CvxTimer>());
}

void CvxTimer::destroy() { onComplete = nullptr; }

} // namespace corvexa::util
