/*
 * Adds a callback to the basic check. It runs at each check that answers true, cached answers
 * included, so two such checks in one tick call it twice.
 */
#include "corvexa/input/actions/CvxActionAnalog.h"

namespace corvexa::input::actions {

void CvxActionAnalog::init(const std::string& name, const Callback& callback) {
  CvxAction::init(CvxInputType::ANALOG, name);
  this->callback = callback;
}

bool CvxActionAnalog::check() {
  const bool result = CvxAction::check();
  if (result && callback) callback(sharedAs<CvxActionAnalog>());
  return result;
}

void CvxActionAnalog::update() {
  _x.reset();
  _y.reset();
  check();
}

void CvxActionAnalog::destroy() {
  callback = nullptr;
  CvxAction::destroy();
}

} // namespace corvexa::input::actions
