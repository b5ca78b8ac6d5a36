/*
 * Gives the tools their shared plumbing. A derived init stores the brain through the base, then
 * sets its name, and only then makes its button and cursor, which are labelled and registered with
 * that name. A click on the button hands the tool to the brain as the active one.
 */
#include "corvexa/system/debug/interaction/tools/Tool.h"

#include "corvexa/system/debug/Tooltip.h"
#include "corvexa/system/debug/interaction/Interaction.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace corvexa::system::debug::interaction::tools {

void Tool::init() {
  _name = "(Unknown tool)";
  cursorInUse = "";
}

std::shared_ptr<Tool> Tool::init(const std::shared_ptr<Interaction>& brain) {
  _brain = brain;
  return sharedAs<Tool>();
}

// The link is weak, so a tool that outlives its window, or has not been given one, throws here
// instead of returning null.
std::shared_ptr<Interaction> Tool::brain() const {
  auto brain = _brain.lock();
  if (!brain) runtime::throwNullAccess();
  return brain;
}

// Locks the link itself instead of calling brain(), so a tool without a window answers false and
// does not throw.
bool Tool::isActive() const {
  auto owner = _brain.lock();
  return owner && owner->activeTool.get() == this && owner->get_visible();
}

void Tool::makeButton(const std::shared_ptr<lumo::display::BitmapData>& icon) {
  button = runtime::make<ui::CvxSystemButton>(icon, ui::CvxSystemButton::Handler::bind(sharedAs<Tool>(), &Tool::onButtonClicked),
                                              true);
  button->set_toggled(true);
  // The name "Mover" with the shortcut "Shift" reads "Mover (Shift)"; without a shortcut the name
  // stands alone.
  std::string text = _name;
  if (_shortcut) text += " (" + *_shortcut + ")";
  Tooltip::add(button, text);
}

void Tool::setCursor(const std::shared_ptr<lumo::display::BitmapData>& icon) {
  cursor = icon;
  brain()->registerCustomCursor(_name, icon);
}

void Tool::onButtonClicked() { brain()->setActiveTool(sharedAs<Tool>()); }

} // namespace corvexa::system::debug::interaction::tools
