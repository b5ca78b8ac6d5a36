#pragma once
// The input managers in registration order: keyboard, mouse, gamepads, then
// whatever the game adds. At most one manager per simple class name.
#include <memory>

#include "corvexa/input/ICvxInputManager.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::system::frontEnds {

class InputFrontEnd : public runtime::Object {
  friend runtime::Access;

protected:
  InputFrontEnd() = default;

public:
  using Manager = std::shared_ptr<input::ICvxInputManager>;

  runtime::Array<Manager> list;
  bool resetOnStateSwitch = true;  // onStateSwitch resets the managers only while this holds

  // Appends the manager unless one of the same simple class name is listed.
  // Answers the manager that is listed for that name: the given one when it
  // was added, the one already there when it was not (null when that one is
  // not a T, a class of another package with the same simple name).
  template <class T>
  std::shared_ptr<T> add(const std::shared_ptr<T>& manager) {
    return std::dynamic_pointer_cast<T>(addManager(manager));
  }
  // Puts the new manager in the old one's place; null when the old one is not listed.
  template <class T>
  std::shared_ptr<T> replace(const std::shared_ptr<T>& oldManager, const std::shared_ptr<T>& newManager) {
    return replaceManager(oldManager, newManager) ? newManager : nullptr;
  }
  void reset();          // every manager, in list order
  void onStateSwitch();  // reset while resetOnStateSwitch holds

private:
  Manager addManager(const Manager& manager);
  bool replaceManager(const Manager& oldManager, const Manager& newManager);
};

} // namespace corvexa::system::frontEnds
