#pragma once
// The registry of the debug overlay's tooltips. Its container is a sprite of its own from the
// start, so tooltips always have a parent; the overlay puts it where the tooltips should show.
#include <memory>
#include <string>

#include "corvexa/system/debug/TooltipOverlay.h"
#include "lumo/display/DisplayObject.h"
#include "lumo/display/Sprite.h"
#include "runtime/Array.h"

namespace corvexa::system::debug {

class Tooltip {
public:
  using TooltipList = runtime::Array<std::shared_ptr<TooltipOverlay>>;

  static std::shared_ptr<TooltipOverlay> add(const std::shared_ptr<lumo::display::DisplayObject>& target,
                                             const std::string& text);
  static const std::shared_ptr<TooltipList>& tooltips();
  static const std::shared_ptr<lumo::display::Sprite>& container();
  // Later tooltips go into this container; null gives a fresh sprite of the registry's own.
  static void setContainer(const std::shared_ptr<lumo::display::Sprite>& container);

private:
  static std::shared_ptr<lumo::display::Sprite>& containerSlot();
};

} // namespace corvexa::system::debug
