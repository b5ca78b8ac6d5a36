#pragma once
// A named group of actions; while active its update runs every action.
#include <memory>
#include <string>

#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::input::actions {

class CvxAction;
class CvxActionAnalog;
class CvxActionDigital;

class CvxActionSet : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxActionSet() = default;

public:
  using DigitalActions = std::shared_ptr<runtime::Array<std::shared_ptr<CvxActionDigital>>>;
  using AnalogActions = std::shared_ptr<runtime::Array<std::shared_ptr<CvxActionAnalog>>>;

  std::string name;
  DigitalActions digitalActions;  // null after destroy
  AnalogActions analogActions;
  bool active = true;  // recomputed by the manager from which devices name the set

  // The arrays given are used themselves; a null one becomes a new empty array.
  void init(const std::string& name, DigitalActions digitalActions = nullptr, AnalogActions analogActions = nullptr);

  bool add(const std::shared_ptr<CvxAction>& action);  // false when it is listed already
  void update();
  void destroy() override;  // destroys every action
};

} // namespace corvexa::input::actions
