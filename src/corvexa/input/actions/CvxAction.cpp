/*
 * Combines the answers of an action's bindings into one yes or no. check goes through the bindings
 * once per tick and keeps the result in _checked, which answers repeated calls within that tick.
 */
#include "corvexa/input/actions/CvxAction.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/util/CvxDestroyUtil.h"

namespace corvexa::input::actions {

void CvxAction::init(CvxInputType type, const std::string& name) {
  runtime::Object::init();
  this->type = type;
  this->name = name;
  inputs = std::make_shared<runtime::Array<std::shared_ptr<CvxActionInput>>>();
}

bool CvxAction::check() {
  _x.reset();
  _y.reset();
  const int32_t ticks = CvxG::game ? CvxG::game->ticks : 0;
  // _timestamp starts at 0, so at tick 0 the answer is the initial false and no binding is asked.
  if (ticks == _timestamp) {
    triggered = _checked;
    return _checked;
  }
  _timestamp = ticks;
  _checked = false;
  // Last added first; a destroyed binding is dropped where it stands, after
  // the ones already visited, so none is skipped.
  for (int32_t i = inputs ? inputs->length() - 1 : -1; i >= 0; i--) {
    std::shared_ptr<CvxActionInput> input = (*inputs)[i];
    if (input->destroyed) {
      inputs->splice(i, 1);
      continue;
    }
    input->update();
    // There is no early exit after a true answer: bindings can keep state of their own, which
    // update has to move in each evaluation.
    if (input->check(*this)) _checked = true;
  }
  triggered = _checked;
  return _checked;
}

void CvxAction::destroy() {
  util::CvxDestroyUtil::destroyArray(inputs);
  inputs = nullptr;
}

std::shared_ptr<CvxAction> CvxAction::addGenericInput(const std::shared_ptr<CvxActionInput>& input) {
  if (!inputs) inputs = std::make_shared<runtime::Array<std::shared_ptr<CvxActionInput>>>();
  if (!checkExists(input)) inputs->push(input);
  return sharedAs<CvxAction>();
}

bool CvxAction::checkExists(const std::shared_ptr<CvxActionInput>& input) const {
  return inputs && inputs->contains(input);
}

} // namespace corvexa::input::actions
