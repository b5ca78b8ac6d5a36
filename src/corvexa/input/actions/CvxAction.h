#pragma once
// A named question asked of the player's input once per step, whatever the
// device. The bindings are evaluated at most once per value of the game's
// tick count, so later steps of the same frame reuse the answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/input/actions/CvxActionInput.h"
#include "corvexa/input/actions/CvxInputType.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::input::actions {

class CvxAction : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxAction() = default;

public:
  using Inputs = std::shared_ptr<runtime::Array<std::shared_ptr<CvxActionInput>>>;

  CvxInputType type = CvxInputType::DIGITAL;
  std::string name;
  bool triggered = false;  // the answer of the latest check
  Inputs inputs;           // the bindings in the order added; null after destroy

  void init(CvxInputType type, const std::string& name);

  virtual bool check();
  virtual void update() { check(); }
  void destroy() override;  // destroys and drops the bindings

  std::shared_ptr<CvxAction> addGenericInput(const std::shared_ptr<CvxActionInput>& input);
  bool checkExists(const std::shared_ptr<CvxActionInput>& input) const;

  // State below is read by tests and friends; not part of the interface.
  std::optional<double> _x;
  std::optional<double> _y;
  int32_t _timestamp = 0;  // the tick count of the latest evaluation
  bool _checked = false;   // its answer
};

} // namespace corvexa::input::actions
