/*
 * Counts a click only when press and release both happen on the button. A press sets _mouseDown
 * and starts watching the stage; the button's own release uses the flag up, while a release
 * elsewhere clears it through the stage listener. destroy removes the listeners that init and a
 * press have added.
 */
#include "corvexa/system/ui/CvxSystemButton.h"

#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/Make.h"

namespace corvexa::system::ui {

using lumo::events::Listener;
using lumo::events::MouseEvent;

void CvxSystemButton::init(const std::shared_ptr<lumo::display::BitmapData>& icon, Handler upHandler, bool toggleMode) {
  if (icon) changeIcon(icon);
  this->upHandler = upHandler;
  this->toggleMode = toggleMode;
  // sharedAs needs the button to be held by a shared pointer already, so init cannot be replaced
  // by work in the constructor.
  auto self = sharedAs<CvxSystemButton>();
  addEventListener(MouseEvent::MOUSE_UP, Listener::bind(self, &CvxSystemButton::onMouseUp));
  addEventListener(MouseEvent::MOUSE_DOWN, Listener::bind(self, &CvxSystemButton::onMouseDown));
  addEventListener(MouseEvent::MOUSE_OUT, Listener::bind(self, &CvxSystemButton::onMouseOut));
  addEventListener(MouseEvent::MOUSE_OVER, Listener::bind(self, &CvxSystemButton::onMouseOver));
}

void CvxSystemButton::changeIcon(const std::shared_ptr<lumo::display::BitmapData>& icon) {
  // The old icon leaves the display list first, otherwise both would be drawn on top of each
  // other.
  if (_icon) removeChild(_icon);
  _icon = runtime::make<lumo::display::Bitmap>(icon);
  addChild(_icon);
}

bool CvxSystemButton::set_toggled(bool value) {
  if (toggleMode) set_alpha(value ? 0.3 : 1);
  return toggled = value;
}

void CvxSystemButton::onMouseDown(lumo::events::Event&) {
  _mouseDown = true;
  std::shared_ptr<lumo::display::Stage> stage = get_stage();
  if (!stage && lumo::Lib::current) stage = lumo::Lib::current->get_stage();
  // A stage already being watched gets no second listener. If the button has moved to another
  // stage since, the old one is let go before the new one is watched.
  if (!stage || _pressStage.lock() == stage) return;
  stopWatchingStage();
  _pressStage = stage;
  stage->addEventListener(MouseEvent::MOUSE_UP, Listener::bind(sharedAs<CvxSystemButton>(), &CvxSystemButton::onStageMouseUp));
}

void CvxSystemButton::onMouseUp(lumo::events::Event&) {
  if (!enabled || !_mouseDown) return;
  // State and flag are updated before the handler runs, so the handler reads the new toggled
  // value, and a second release without a press does nothing.
  set_toggled(!toggled);
  _mouseDown = false;
  if (upHandler) upHandler();
}

void CvxSystemButton::onMouseOver(lumo::events::Event&) {
  if (enabled) set_alpha(get_alpha() - 0.2);
}

void CvxSystemButton::onMouseOut(lumo::events::Event&) {
  if (enabled) set_alpha(get_alpha() + 0.2);
}

void CvxSystemButton::onStageMouseUp(lumo::events::Event& event) {
  auto target = std::dynamic_pointer_cast<lumo::display::DisplayObject>(event.get_target());
  // A release on the button itself is its own listener's to judge, also while it is disabled.
  if (target && contains(target)) return;
  _mouseDown = false;
  stopWatchingStage();
}

void CvxSystemButton::stopWatchingStage() {
  // The stage is held weakly, so it may be gone by now; then there is nothing to remove and only
  // the pointer is reset.
  if (auto stage = _pressStage.lock())
    stage->removeEventListener(MouseEvent::MOUSE_UP, Listener::bind(sharedAs<CvxSystemButton>(), &CvxSystemButton::onStageMouseUp));
  _pressStage.reset();
}

void CvxSystemButton::destroy() {
  // Removal builds the same pairs of event and method as init, so a listener added there needs its
  // counterpart here.
  auto self = sharedAs<CvxSystemButton>();
  removeEventListener(MouseEvent::MOUSE_UP, Listener::bind(self, &CvxSystemButton::onMouseUp));
  removeEventListener(MouseEvent::MOUSE_DOWN, Listener::bind(self, &CvxSystemButton::onMouseDown));
  removeEventListener(MouseEvent::MOUSE_OUT, Listener::bind(self, &CvxSystemButton::onMouseOut));
  removeEventListener(MouseEvent::MOUSE_OVER, Listener::bind(self, &CvxSystemButton::onMouseOver));
  stopWatchingStage();
  _icon = nullptr;
  upHandler = nullptr;
}

} // namespace corvexa::system::ui
