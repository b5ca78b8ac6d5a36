/*
 * Toggles an object's visibility from a looping timer and keeps a map with one running effect per
 * object. flicker takes an effect from the pool, starts it and binds it; each timer tick runs
 * flickerProgress, which toggles, reports and, on the last loop, completes. Completion, stop and a
 * state switch end in release, which unbinds the effect and returns it to the pool. Callbacks may
 * stop or restart the effect, so its timer marks the current run.
 */
#include "corvexa/effects/CvxFlicker.h"

#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxObject.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::effects {

const std::shared_ptr<util::CvxPool<CvxFlicker>>& CvxFlicker::_pool() {
  static const auto pool = runtime::make<util::CvxPool<CvxFlicker>>(
      runtime::ClassRegistry::add<CvxFlicker>("corvexa.effects.CvxFlicker"));
  return pool;
}

// Raw pointers can serve as keys because a bound effect holds its object strongly, so an address
// is not reused while its entry stands.
std::unordered_map<const CvxObject*, CvxFlicker::Ptr>& CvxFlicker::_boundObjects() {
  static std::unordered_map<const CvxObject*, Ptr> bound;
  return bound;
}

CvxFlicker::Ptr CvxFlicker::flicker(const Object& object, double duration, double interval, bool endVisibility,
                                    bool forceRestart, Callback completionCallback, Callback progressCallback) {
  if (!object) runtime::throwNullAccess();
  if (CvxG::signals) CvxG::signals->preStateSwitch->add(&CvxFlicker::endAllAtStateSwitch);
  auto running = _boundObjects().find(object.get());
  if (running != _boundObjects().end()) {
    if (!forceRestart) return running->second;
    stopFlickering(object);
  }
  // start divides by the interval, so it is settled here first.
  if (interval <= 0) interval = CvxG::elapsed;
  Ptr effect = _pool()->get();
  effect->start(object, duration, interval, endVisibility, std::move(completionCallback), std::move(progressCallback));
  _boundObjects()[object.get()] = effect;
  return effect;
}

bool CvxFlicker::isFlickering(const Object& object) { return _boundObjects().contains(object.get()); }

void CvxFlicker::stopFlickering(const Object& object) {
  auto running = _boundObjects().find(object.get());
  if (running == _boundObjects().end()) return;
  Ptr effect = running->second;
  effect->stop();
}

void CvxFlicker::start(const Object& object, double duration, double interval, bool endVisibility,
                       Callback completionCallback, Callback progressCallback) {
  this->object = object;
  this->duration = duration;
  this->interval = interval;
  this->endVisibility = endVisibility;
  this->completionCallback = std::move(completionCallback);
  this->progressCallback = std::move(progressCallback);
  // 1 second at 0.04 gives 25 toggles.
  int32_t loops = runtime::toInt(duration / interval);
  // Shorter than one interval: one toggle, then the end, rather than for ever.
  if (loops == 0) loops = 1;
  // A fresh timer per run is what lets flickerProgress spot a stale tick.
  timer = runtime::make<util::CvxTimer>();
  timer->start(interval, util::CvxTimer::Callback::bind(sharedAs<CvxFlicker>(), &CvxFlicker::flickerProgress), loops);
}

void CvxFlicker::flickerProgress(const util::CvxTimer::Ptr& ticking) {
  if (ticking != timer) return;  // a timer of an earlier run
  // Keeps the effect alive while callbacks and release drop other references.
  Ptr self = sharedAs<CvxFlicker>();
  object->set_visible(!object->get_visible());
  if (progressCallback) progressCallback(self);
  if (timer != ticking) return;  // the callback stopped or restarted this effect
  if (ticking->loops > 0 && ticking->_loopsCounter == ticking->loops) {
    object->set_visible(endVisibility);
    if (completionCallback) completionCallback(self);
    // A completion callback that restarted the object's effect has already released this run; a
    // second release could hit the new one.
    if (timer != ticking) return;
    release();
  }
}

void CvxFlicker::stop() {
  timer->cancel();
  object->set_visible(true);
  release();
}

void CvxFlicker::release() {
  Ptr self = sharedAs<CvxFlicker>();
  // Unbinding needs object, which is cleared once the effect is in the pool.
  _boundObjects().erase(object.get());
  _pool()->put(self);
}

void CvxFlicker::destroy() {
  object = nullptr;
  timer = nullptr;
  completionCallback = nullptr;
  progressCallback = nullptr;
}

void CvxFlicker::endAllAtStateSwitch() {
  // A separate list, since release erases from the map being walked.
  std::vector<Ptr> running;
  for (const auto& [object, effect] : _boundObjects()) running.push_back(effect);
  for (const Ptr& effect : running) {
    effect->timer->cancel();
    effect->object->set_visible(effect->endVisibility);
    effect->release();
  }
}

} // namespace corvexa::effects
