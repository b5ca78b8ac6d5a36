/*
 * Holds the untyped half of the manager registry: the header's templates call in here and cast the
 * result back. Adding compares simple class names, while replacing compares the objects
 * themselves. Resets run over the list in order.
 */
#include "corvexa/system/frontEnds/InputFrontEnd.h"

#include <string>

#include "corvexa/util/CvxStringUtil.h"
#include "runtime/Dyn.h"
#include "runtime/Exception.h"

namespace corvexa::system::frontEnds {

namespace {
// The manager interface does not give a runtime::Object by itself, so a cross-cast finds the one
// that carries the class name; a manager without one throws.
std::string simpleClassName(const input::ICvxInputManager& manager) {
  auto* object = dynamic_cast<const runtime::Object*>(&manager);
  if (!object) throw runtime::Exception(runtime::Dyn("An input manager must be a runtime::Object"));
  return util::CvxStringUtil::getClassName(*object, true);
}
} // namespace

InputFrontEnd::Manager InputFrontEnd::addManager(const Manager& manager) {
  if (!manager) return nullptr;
  std::string name = simpleClassName(*manager);
  // A second manager of a listed name is not added, and the caller gets the first one back.
  for (const Manager& listed : list)
    if (simpleClassName(*listed) == name) return listed;
  list.push(manager);
  return manager;
}

bool InputFrontEnd::replaceManager(const Manager& oldManager, const Manager& newManager) {
  // Writing into the same slot keeps the order in which managers are reset.
  for (int32_t i = 0; i < list.length(); i++) {
    if (list[i] != oldManager) continue;
    list[i] = newManager;
    return true;
  }
  return false;
}

void InputFrontEnd::reset() {
  for (int32_t i = 0; i < list.length(); i++) list[i]->reset();
}

void InputFrontEnd::onStateSwitch() {
  if (resetOnStateSwitch) reset();
}

} // namespace corvexa::system::frontEnds
