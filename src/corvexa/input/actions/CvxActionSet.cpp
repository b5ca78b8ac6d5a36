/*
 * Sorts actions into a digital and an analog list, so each list can be walked by its concrete
 * type. An action handed to add is routed by its type field and then cast, so the field and the
 * real class must agree or add returns false. After destroy both lists are null, which makes a
 * later add return false and a later update do nothing.
 */
#include "corvexa/input/actions/CvxActionSet.h"

#include "corvexa/input/actions/CvxActionAnalog.h"
#include "corvexa/input/actions/CvxActionDigital.h"
#include "corvexa/util/CvxDestroyUtil.h"

namespace corvexa::input::actions {

namespace {
template <class T>
bool addOnce(const std::shared_ptr<runtime::Array<std::shared_ptr<T>>>& list, const std::shared_ptr<CvxAction>& action) {
  std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(action);
  if (!list || !typed || list->contains(typed)) return false;
  list->push(typed);
  return true;
}

template <class T>
void updateAll(const std::shared_ptr<runtime::Array<std::shared_ptr<T>>>& list) {
  if (!list) return;
  // The length is read again on each pass, so the index stays in range even if an action's update
  // changes the list.
  for (int32_t i = 0; i < list->length(); i++)
    if (std::shared_ptr<T> action = (*list)[i]) action->update();
}
} // namespace

void CvxActionSet::init(const std::string& name, DigitalActions digitalActions, AnalogActions analogActions) {
  runtime::Object::init();
  this->name = name;
  this->digitalActions = digitalActions ? std::move(digitalActions)
                                        : std::make_shared<runtime::Array<std::shared_ptr<CvxActionDigital>>>();
  this->analogActions = analogActions ? std::move(analogActions)
                                      : std::make_shared<runtime::Array<std::shared_ptr<CvxActionAnalog>>>();
}

bool CvxActionSet::add(const std::shared_ptr<CvxAction>& action) {
  if (!action) return false;
  return action->type == CvxInputType::DIGITAL ? addOnce(digitalActions, action) : addOnce(analogActions, action);
}

void CvxActionSet::update() {
  if (!active) return;
  updateAll(digitalActions);
  updateAll(analogActions);
}

void CvxActionSet::destroy() {
  util::CvxDestroyUtil::destroyArray(digitalActions);
  util::CvxDestroyUtil::destroyArray(analogActions);
  digitalActions = nullptr;
  analogActions = nullptr;
}

} // namespace corvexa::input::actions
