/*
 * Creates tooltips, parents them to a shared container and keeps them in a shared list, both held
 * in function-local statics that are built on first use.
 */
#include "corvexa/system/debug/Tooltip.h"

#include "runtime/Make.h"

namespace corvexa::system::debug {

std::shared_ptr<TooltipOverlay> Tooltip::add(const std::shared_ptr<lumo::display::DisplayObject>& target,
                                             const std::string& text) {
  auto tooltip = runtime::make<TooltipOverlay>(target, text);
  container()->addChild(tooltip);
  tooltips()->push(tooltip);
  return tooltip;
}

const std::shared_ptr<Tooltip::TooltipList>& Tooltip::tooltips() {
  static const std::shared_ptr<TooltipList> list = std::make_shared<TooltipList>();
  return list;
}

// Returns the pointer by reference, so container() can fill it and setContainer() can replace it.
std::shared_ptr<lumo::display::Sprite>& Tooltip::containerSlot() {
  static std::shared_ptr<lumo::display::Sprite> slot;
  return slot;
}

const std::shared_ptr<lumo::display::Sprite>& Tooltip::container() {
  auto& slot = containerSlot();
  if (!slot) slot = runtime::make<lumo::display::Sprite>();
  return slot;
}

// Tooltips added earlier are not moved; they stay in the previous container.
void Tooltip::setContainer(const std::shared_ptr<lumo::display::Sprite>& container) { containerSlot() = container; }

} // namespace corvexa::system::debug
