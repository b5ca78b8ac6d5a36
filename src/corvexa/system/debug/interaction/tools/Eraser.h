#pragma once
// The eraser: when it becomes the active tool it kills the selected objects (and, with Shift
// held, takes them out of the current state's groups), empties the selection and steps down.
#include "corvexa/CvxBasic.h"
#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/system/debug/interaction/tools/Tool.h"

namespace corvexa::system::debug::interaction::tools {

class Eraser : public Tool {
  friend runtime::Access;

protected:
  Eraser() = default;

public:
  using Tool::init;
  std::shared_ptr<Tool> init(const std::shared_ptr<Interaction>& brain) override;
  void activate() override;

  void doDeletion(bool remove);
  void findAndDelete(const std::shared_ptr<group::CvxTypedGroup<CvxObject>>& items, bool remove = false);
  // Every occurrence of item in the tree of groups under parent becomes a null slot.
  void removeFromMemory(const std::shared_ptr<CvxBasic>& item, const std::shared_ptr<group::CvxTypedGroupBase>& parent);
};

} // namespace corvexa::system::debug::interaction::tools
