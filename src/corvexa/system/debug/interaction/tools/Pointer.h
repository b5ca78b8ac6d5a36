#pragma once
// The selection tool: its cross cursor, and the rectangle of a selection being drawn.
#include "corvexa/math/CvxRect.h"
#include "corvexa/system/debug/interaction/tools/Tool.h"

namespace corvexa::system::debug::interaction::tools {

class Pointer : public Tool {
  friend runtime::Access;

protected:
  Pointer() = default;

public:
  using Tool::init;
  std::shared_ptr<Tool> init(const std::shared_ptr<Interaction>& brain) override;
  void draw() override;

private:
  bool _selectionHappening = false;  // nothing starts a rubber band yet
  math::CvxRect::Ptr _selectionArea = runtime::make<math::CvxRect>();
};

} // namespace corvexa::system::debug::interaction::tools
