/*
 * Turns a clock of seconds, delay included, into a progress value. Starting a run zeroes the clock
 * and picks its delay; each update advances the clock and marks the run finished once delay and
 * duration have passed. The end-of-run step then counts the run, reports completion and either
 * stops the tween, handing over to its chain, or sets up another run. The count of completed runs
 * selects between start and loop delay, so it has to rise before the restart.
 */
#include "corvexa/tweens/CvxTween.h"

#include <cmath>

#include "corvexa/tweens/CvxTweenManager.h"
#include "corvexa/tweens/misc/VarTween.h"
#include "runtime/Math.h"

namespace corvexa::tweens {

namespace {

int32_t normalisedType(std::optional<int32_t> value) {
  if (!value || *value == 0) return CvxTween::ONCE;
  // Backward alone names no end-of-run behaviour, so 16 becomes 17, a backward run that is kept.
  if (*value == CvxTween::BACKWARD) return CvxTween::BACKWARD + CvxTween::KEEP;
  return *value;
}

} // namespace

void CvxTween::init(Options options, const std::shared_ptr<CvxTweenManager>& manager) {
  options = resolveTweenOptions(std::move(options));
  set_type(options->type);
  onStart = options->onStart;
  onUpdate = options->onUpdate;
  onComplete = options->onComplete;
  ease = options->ease;
  setDelays(options->startDelay, options->loopDelay);
  this->manager = manager ? manager : globalManager;
}

CvxTween::Options CvxTween::resolveTweenOptions(Options options) {
  if (!options) options = std::make_shared<TweenOptions>();
  if (!options->type) options->type = ONCE;
  return options;
}

CvxTween::Ptr CvxTween::start() {
  _waitingForRestart = false;
  _secondsSinceStart = 0;
  _delayToUse = executions > 0 ? loopDelay : startDelay;
  if (duration == 0) {
    // A run without length never becomes active, which keeps update's division by duration away
    // from zero.
    set_active(false);
  } else {
    _running = false;
    finished = false;
    set_active(true);
  }
  return sharedAs<CvxTween>();
}

void CvxTween::restart() {
  if (active) {
    start();
  } else {
    _waitingForRestart = true;
  }
}

CvxTween::Ptr CvxTween::setDelays(std::optional<double> startDelay, std::optional<double> loopDelay) {
  set_startDelay(startDelay.value_or(0));
  set_loopDelay(loopDelay.value_or(0));
  return sharedAs<CvxTween>();
}

double CvxTween::set_startDelay(double value) {
  double delay = std::fabs(value);
  // After the first completed run the loop delay applies, so the current delay is left alone. The
  // sign is dropped: -0.5 is stored as 0.5.
  if (executions == 0) _delayToUse = delay;
  return startDelay = delay;
}

double CvxTween::set_loopDelay(std::optional<double> value) {
  double delay = std::fabs(value.value_or(0));
  if (executions > 0) {
    double progress = runtime::Math::max(_secondsSinceStart - _delayToUse, 0);
    double growth = runtime::Math::max(delay - loopDelay, 0);
    _delayToUse = delay;
    _secondsSinceStart = progress / duration * duration + growth;
  }
  return loopDelay = delay;
}

int32_t CvxTween::set_type(std::optional<int32_t> value) {
  type = normalisedType(value);
  backward = (type & BACKWARD) != 0;
  return type;
}

bool CvxTween::set_active(bool value) {
  bool restartPending = _waitingForRestart;
  active = value;
  // No endless recursion arises here: start clears the pending flag before it activates the tween
  // again.
  if (restartPending && value) start();
  return value;
}

void CvxTween::update(double elapsed) {
  _secondsSinceStart += elapsed;
  double delay = executions > 0 ? loopDelay : startDelay;
  if (_secondsSinceStart < delay) return;
  scale = runtime::Math::max(_secondsSinceStart - delay, 0) / duration;
  if (ease) scale = ease(scale);
  if (backward) scale = 1 - scale;
  Ptr self = sharedAs<CvxTween>();
  // The comparison is strict, so landing exactly on the delay gives an update at zero progress,
  // while onStart waits for the next advance.
  if (_secondsSinceStart > delay && !_running) {
    _running = true;
    if (onStart) onStart(self);
  }
  if (_secondsSinceStart >= delay + duration) {
    // Overrides the eased value, so a run ends on exactly 0 or 1 however far the last step
    // overshot or whatever the easing returns.
    scale = backward ? 0 : 1;
    finished = true;
  } else if (onUpdate) {
    onUpdate(self);
  }
}

void CvxTween::finish() {
  Ptr self = sharedAs<CvxTween>();
  executions++;
  if (onComplete) onComplete(self);
  int32_t runType = type & ~BACKWARD;
  if (runType == KEEP || runType == ONCE) {
    onEnd();
    _secondsSinceStart = startDelay + duration;
    if (runType == ONCE) {
      if (auto owner = manager.lock()) owner->remove(self, true);
    }
  } else if (runType == LOOP || runType == PING_PONG) {
    // Folds time past the end into the next run: with delay 0.5, duration 2 and clock 2.75, the
    // remainder 0.25 gives clock 0.75 and scale 0.125 before easing. An active tween's restart
    // then zeroes the clock, so only scale keeps the carried value.
    _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
    scale = runtime::Math::max(_secondsSinceStart - _delayToUse, 0) / duration;
    if (ease && scale > 0 && scale < 1) scale = ease(scale);
    if (runType == PING_PONG) {
      backward = !backward;
      if (backward) scale = 1 - scale;
    }
    restart();
  }
}

void CvxTween::onEnd() {
  setVarsOnEnd();
  processTweenChain();
}

void CvxTween::setVarsOnEnd() {
  set_active(false);
  _running = false;
  finished = true;
}

void CvxTween::processTweenChain() {
  if (!_chainedTweens || _chainedTweens->empty()) return;
  _nextTweenInChain = _chainedTweens->shift();
  // The shift has already taken the next tween out, so it inherits just the rest: from A, B, tween
  // A starts and receives B.
  doNextTween(_nextTweenInChain);
  _chainedTweens = nullptr;
}

void CvxTween::doNextTween(const Ptr& tween) {
  if (!tween->get_active()) {
    tween->start();
    if (auto owner = manager.lock()) owner->add(tween, false);
  }
  tween->setChain(_chainedTweens);
}

void CvxTween::setChain(const std::shared_ptr<runtime::Array<Ptr>>& chain) {
  if (!chain) return;
  if (!_chainedTweens) {
    _chainedTweens = chain;
    return;
  }
  // Joins into a new array, since the current one may be shared with the tween that handed it
  // over.
  auto joined = std::make_shared<runtime::Array<Ptr>>(_chainedTweens->vector());
  for (const Ptr& tween : *chain) joined->push(tween);
  _chainedTweens = joined;
}

void CvxTween::destroy() {
  ease = nullptr;
  onStart = nullptr;
  onUpdate = nullptr;
  onComplete = nullptr;
  manager.reset();
  _chainedTweens = nullptr;
  _nextTweenInChain = nullptr;
}

std::shared_ptr<misc::VarTween> CvxTween::tween(const runtime::Dyn& object, const runtime::Dyn& properties,
                                                double duration, Options options) {
  if (!globalManager) runtime::throwNullAccess();
  return globalManager->tween(object, properties, duration, std::move(options));
}

} // namespace corvexa::tweens
