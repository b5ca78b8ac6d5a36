#include "corvexa/tweens/CvxTweenManager.h"

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "corvexa/tweens/misc/VarTween.h"
#include "runtime/Make.h"

namespace corvexa::tweens {

namespace {

util::CvxSignal0::Listener clearOf(const std::shared_ptr<CvxTweenManager>& manager) {
  return util::CvxSignal0::Listener::bind(manager, &CvxTweenManager::clear);
}

} // namespace

void CvxTweenManager::init() {
  _tweens.clear();
  CvxBasic::init();
  set_visible(false);
  if (CvxG::signals) CvxG::signals->preStateSwitch->add(clearOf(sharedAs<CvxTweenManager>()));
}

std::shared_ptr<misc::VarTween> CvxTweenManager::tween(const runtime::Dyn& object, const runtime::Dyn& properties,
                                                       double duration, CvxTween::Options options) {
  auto varTween = runtime::make<misc::VarTween>(std::move(options), sharedAs<CvxTweenManager>());
  varTween->tween(object, properties, duration);
  return add(varTween, false);
}

CvxTween::Ptr CvxTweenManager::remove(const CvxTween::Ptr& tween, bool destroy) {
  if (!tween) return nullptr;
  tween->set_active(false);
  if (destroy) tween->destroy();
  int32_t slot = _tweens.indexOf(tween);
  if (slot < 0) return tween;
  int32_t last = _tweens.length() - 1;
  if (slot <= _passIndex) {
    // The pass has been here: the tween it stands at moves into the hole and
    // the unvisited last one into its slot, which the pass visits again.
    _tweens[slot] = _tweens[_passIndex];
    _tweens[_passIndex] = _tweens[last];
    _passIndex--;
  } else {
    _tweens[slot] = _tweens[last];
  }
  _tweens.pop();
  return tween;
}

void CvxTweenManager::clear() {
  for (int32_t i = 0; i < _tweens.length(); i++) {
    CvxTween::Ptr tween = _tweens[i];
    tween->set_active(false);
    tween->destroy();
  }
  _tweens.clear();
  if (_passIndex >= 0) _passIndex = -1;  // a running pass goes on with tweens added from now on
}

void CvxTweenManager::update(double elapsed) {
  runtime::Array<CvxTween::Ptr> finished;  // allocates only once some tween finishes
  int32_t outerPass = _passIndex;
  for (_passIndex = 0; _passIndex < _tweens.length(); _passIndex++) {
    CvxTween::Ptr tween = _tweens[_passIndex];
    if (!tween->get_active()) continue;
    tween->update(elapsed);
    if (tween->finished) finished.push(tween);
  }
  _passIndex = outerPass;
  for (int32_t i = 0; i < finished.length(); i++) finished[i]->finish();
}

void CvxTweenManager::destroy() {
  CvxBasic::destroy();
  if (CvxG::signals) CvxG::signals->preStateSwitch->remove(clearOf(sharedAs<CvxTweenManager>()));
}

} // namespace corvexa::tweens
