#pragma once
// The mover: its button, its four-way cursor and the "Shift" label in its tooltip.
#include "corvexa/math/CvxPoint.h"
#include "corvexa/system/debug/interaction/tools/Tool.h"

namespace corvexa::system::debug::interaction::tools {

class Mover : public Tool {
  friend runtime::Access;

protected:
  Mover() = default;

public:
  using Tool::init;
  std::shared_ptr<Tool> init(const std::shared_ptr<Interaction>& brain) override;

private:
  math::CvxPoint::Ptr _lastCursorPosition;
};

} // namespace corvexa::system::debug::interaction::tools
